#pragma once
// The 3D edition's scene content: the "3DInstrument" and "ButtonPanorama" templates and what the
// main scene adds in its 3D edition.
//
//   RegisterTemplates3D   registers both templates with the engine's resources
//   Build3dEdition        the 3D view, its camera with the stations and the touch camera, the
//                         3D-mode button and the station label; call it while the main scene
//                         is built, after the OutputController exists
//
// "3DInstrument": one instrument per family (WhistleGeometry::kFamilies: the tin whistle and the
// low whistle with a body of six holes and a head with window and blade; the wooden flute with
// a conical body and a head joint with its embouchure hole), each with two skinned hands on a
// bone hierarchy posed for it, and the Manager3dMode that drives them and shows one family at a
// time (the tin whistle until the display names the flute's family). Its hole objects
// have the marker layout of the 2D display (child 1 the closed marker, whose child 0 is the
// half and child 1 the full picture). The hands' animator has a state per distinct holes string
// of the catalogue, named as the string, and "None".
// "ButtonPanorama": a transparent button over the whole canvas (it is put behind the rest, so it
// takes the taps that land on the 3D view) with a chip showing the station
// ("TextPositionCamera3DAlt").

#include "mode3d/whistle_geometry.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class OutputController;
class ObjectsAligner;

namespace scenes {

void RegisterTemplates3D(engine::Engine& engine);

/// Objects of the main scene that the 3D edition names, hides or moves; any may be left out.
struct Edition3dParts {
    engine::GameObject* chart = nullptr;         ///< parent of the 3D view's rectangle and buttons (else the canvas)
    engine::GameObject* flutePicture = nullptr;  ///< the 2D instrument: named "BtnFlute", hidden by the 3D mode
    engine::GameObject* photo = nullptr;         ///< the fingering picture: named "BtnImgPhoto", hidden too
    engine::GameObject* background = nullptr;    ///< a background that would hide the 3D view: "BackgroundLeft"
    ObjectsAligner* aligner = nullptr;           ///< gets the station label to place on notched screens
};

/// The measures of the family whose 3D instrument holds `hole` (a hole object of the template, or
/// anything under a family's object, which is named after its family); the tin whistle's else.
const WhistleGeometry::Measures& MeasuresOfHole(const engine::GameObject& hole);

/// Adds the 3D edition to the main scene being built.
void Build3dEdition(engine::GameObject& canvas, OutputController& output, const Edition3dParts& parts = {});

/// Where the 3D view sits on the canvas (canvas units, centre anchor): the chart's middle band.
inline constexpr float kView3dCentreY = 134, kView3dWidth = 1080, kView3dHeight = 1030;

}  // namespace scenes
