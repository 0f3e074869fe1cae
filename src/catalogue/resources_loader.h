#pragma once
// ResourcesLoader: the catalogue documents and the fingering photographs, from the packaged
// resources.
//
//   LoadFlutes / LoadNamingConventions   a new list read from its document on every call;
//                                        an empty list and `error` set when the document is
//                                        missing or malformed (the message names the document,
//                                        the position or JSON path, and the fault)
//   LoadFlutePhotos                      every picture under "FlutePhotos/", in resource order,
//                                        kept as its file until it is shown

#include <memory>
#include <string>
#include <vector>

#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"
#include "engine/render/texture.h"

class ResourcesLoader {
public:
    static inline const std::string fluteSettingsPath = "Json/flutes_settings";
    static inline const std::string namingConventionsPath = "Json/naming_conventions";
    static inline const std::string flutePhotosPath = "FlutePhotos/";

    static std::vector<Flute> LoadFlutes(std::string* error = nullptr);
    static std::vector<NamingConventionProperty> LoadNamingConventions(std::string* error = nullptr);
    static std::vector<std::shared_ptr<engine::Sprite>> LoadFlutePhotos();
};
