#pragma once
// Where the packaged resources are, for a program that was not told: the nearest
// "share/ventage" folder above the program's own file (bin/../share/ventage once installed; in
// a build tree, build/share/ventage, a link the configuration makes to the source's
// resources/), else the folder of the install prefix the program was built for.
//
//   FindResourcesDir   that folder; VENTAGE_RESOURCES, when set, wins (tests, relocated data)
//   OwnExecutable      the running program's file (/proc/self/exe), else `argv0` as given

#include <string>

namespace engine {

std::string OwnExecutable(const std::string& argv0 = {});

/// The resource folder; the install prefix's even when it does not exist (the caller reports it).
std::string FindResourcesDir(const std::string& argv0 = {});

}  // namespace engine
