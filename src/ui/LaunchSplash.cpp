/*
 * Runs the splash as a chain of delays set off in Start, each step starting the wait for the next.
 * The logo, loader and status line are each tested before use, so one left unset skips only its
 * own step.
 */
#include "ui/LaunchSplash.h"

#include "platform/core/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void LaunchSplash::Start() {
    if (logo) {
        Transform& mark = *logo;
        const glm::vec3 full = mark.LocalScale();
        mark.SetLocalScale(full * popScale);
        Tweens::Scale(mark, full, popSeconds).SetEase(Ease::OUT_BACK);
    }
    StartRoutine(holdSeconds, [this] {
        if (loader) {
            loader->SetActive(true);
        }
        // Nested, so this wait counts from the loader's switch-on: by default 0.8 + 1.0 = 1.8 s
        // after Start.
        StartRoutine(failSeconds, [this] {
            if (status) {
                status->SetText(failedText);
            }
        });
    });
}

void LaunchSplash::Fields(FieldVisitor& v) {
    v.Field("loader", loader);
    v.Field("logo", logo);
    v.Field("holdSeconds", holdSeconds);
    v.Field("popScale", popScale);
    v.Field("popSeconds", popSeconds);
    v.Field("status", status);
    v.Field("failedText", failedText);
    v.Field("failSeconds", failSeconds);
}
