#include "host/classes/images/ImageFileModule.h"

#include <exception>

#include "host/classes/modules/LoadableModule.h"

const ImageIO& ImageFiles() {
    // Render threads may read the first bitmap: the static's initialisation is their lock.
    static const ImageIO* const files = ModuleFunction<const ImageIO* (*)()>(
        OpenModuleEntry(kImageIOModule, "image files", kImageIOEntry))();
    return *files;
}

ImageFilesPreload::ImageFilesPreload()
    : loader([] {
          try {
              ImageFiles();
          } catch (const std::exception&) {
              // The first image read tries again and reports why.
          }
      }) {}

ImageFilesPreload::~ImageFilesPreload() {
    loader.join();
}
