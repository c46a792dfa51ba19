/*
 * Forwards start-up registration to SceneFile, which registers the template loader.
 */
#include "platform/io/IoModule.h"

#include "platform/io/SceneFile.h"

void RegisterIoComponents() {
    SceneFile::RegisterTemplateLoader();
}
