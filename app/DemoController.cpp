/*
 * Connects a slider, a button and a text label to one PathWalker. Start subscribes to whichever
 * controls are set and keeps the ids of their objects and listeners; their events change the
 * walker and then redraw the label through Show. OnDestroy uses the stored ids to unsubscribe.
 */
#include "app/DemoController.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/PathWalker.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace app {

void DemoController::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<PathWalker>("walker", walker);
    reader.ComponentRef<engine::Slider>("slider", slider);
    reader.ComponentRef<engine::Button>("button", button);
    reader.ComponentRef<engine::Text>("status", status);
}

void DemoController::Start() {
    if (!walker) {
        platform::LogError("DemoController on " + gameObject().name() + ": no walker to drive");
        return;
    }
    if (slider) {
        sliderObject_ = slider->gameObject().id();
        // The slider's starting value replaces the speed the walker was loaded with, so the two
        // agree before the first change event.
        walker->speed = slider->value();
        sliderListener_ = slider->onValueChanged.AddListener([this](float v) {
            if (walker) walker->speed = v;
            Show();
        });
    }
    if (button) {
        buttonObject_ = button->gameObject().id();
        buttonListener_ = button->onClick.AddListener([this] {
            if (walker) walker->Reverse();
            ++turns_;
            Show();
        });
    }
    Show();
}

void DemoController::OnDestroy() {
    // The controls may outlive this object; a listener left behind would call into freed memory.
    if (sliderObject_ && world().Find(sliderObject_)) slider->onValueChanged.RemoveListener(sliderListener_);
    if (buttonObject_ && world().Find(buttonObject_)) button->onClick.RemoveListener(buttonListener_);
}

void DemoController::Show() {
    if (!status || !walker) return;
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(walker->speed));
    status->SetText(std::string("速度 Speed ") + speed + (walker->forward() ? "  ▶" : "  ◀") + "   Turns " +
                    std::to_string(turns_));
}

}  // namespace app
