/*
 * Gives the editor implementations their behaviour and logs calls that a platform does not
 * implement.
 */
#include "sdk/KorvoPlatforms.h"

#include <string>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Log.h"

namespace game {

void PrintNotImpl(std::string_view method, UPlatType plat) {
    platform::LogError(std::string(method) + "方法在平台(" + std::string(UPlatTypeName(plat)) + ")没有实现");
}

// Answers before returning and shows nothing: with adResult true, position -1 reports true, Video,
// 成功 and 0.
void Push_Editor::ShowAdAndVideo(int position, AdResultCallback callback) {
    if (!callback) return;
    callback(adResult, position < 0 ? PushType::Video : PushType::AD,
             adResult ? AdPlayResultCode::成功 : AdPlayResultCode::未知, 0);
}

void User_Editor::exitGame() {
    if (engine::World* world = CurrentWorld()) world->Quit();
}

}  // namespace game
