// Scene and template files: the same object tree format.

#include "engine/scene/ObjectSource.h"
#include "fuzz/FuzzTarget.h"

MD_FUZZ_TARGET(scene_files) {
    const std::string_view text = md_fuzz::AsText(data, size);
    std::string error;
    (void)engine::ParseSceneSource(text, "fuzz.json", error);
    error.clear();
    (void)engine::ParseObjectSource(text, "fuzz.json", error);
}
