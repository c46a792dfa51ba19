/*
 * Hands the four template component types to ComponentRegistry in one call, which has to come
 * before anything looks them up there.
 */
#include "template/TemplateModule.h"

#include "platform/core/ComponentRegistry.h"
#include "template/PowerUpManager.h"
#include "template/ReviveManager.h"
#include "template/SpawnAlongSpline.h"
#include "template/UIPlayerMarkerPos.h"

void RegisterTemplateComponents() {
    ComponentRegistry::Register<PowerUpManager>();
    ComponentRegistry::Register<ReviveManager>();
    ComponentRegistry::Register<UIPlayerMarkerPos>();
    ComponentRegistry::Register<SpawnAlongSpline>();
}
