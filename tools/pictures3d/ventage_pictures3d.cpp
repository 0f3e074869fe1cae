// ventage-pictures3d: draws the 3D edition headless, with SDL's software renderer.
//
//   --screens DIR        the main screen of the 3D edition at every camera station for a few
//                        fingerings: DIR/station<N>_<holes>.png, and the time a frame takes
//   --fingerings DIR     for every fingering picture the catalogue names, the instrument seen from
//                        the front with the hands in that pose, 360 × 1080 on a transparent
//                        ground, as resources/FlutePhotos has them: DIR/<photoName>.png for the
//                        tin whistle
//                        and every other family's: DIR/<family>_<photoName>.png
//   --holes "0 1 2h"     only these holes strings (repeatable; "all": every one of the catalogue)
//   --stations 0,2,4     only these stations (with --screens)
//   --flute NAME         show this flute's fingerings, on its family's instrument (with --screens):
//                        DIR/NAME_station<N>_<holes>.png
// Run from anywhere; resources are found beside the program (engine/platform/resources_dir.h) unless VENTAGE_RESOURCES says otherwise.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/resources_loader.h"
#include "display/objects_aligner.h"
#include "display/output_controller.h"
#include "engine/backend/headless.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/backend/mesh_pass.h"
#include "engine/backend/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/camera.h"
#include "engine/render/world_view.h"
#include "mode3d/control_camera.h"
#include "mode3d/hand_poses.h"
#include "mode3d/whistle_geometry.h"
#include "mode3d/manager_3d_mode.h"
#include "scene/main_scene_controller.h"
#include "scenes/instrument_3d.h"
#include "scenes/scene_builders.h"
#include "scenes/scenes.h"

namespace {

/// A software renderer over a surface of the screen's size with the interface's Renderer and a 3D
/// pass of its own, so the tool knows exactly what draws (and what it times).
class SoftwareFrame {
public:
    explicit SoftwareFrame(glm::ivec2 size)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888)),
          software_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          renderer_(software_) {}
    ~SoftwareFrame() {
        renderer_.SetTarget(nullptr);
        if (software_) SDL_DestroyRenderer(software_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    engine::Renderer& renderer() { return renderer_; }
    std::shared_ptr<engine::Texture> Render(engine::Engine& e) {
        if (!software_) return nullptr;
        renderer_.Render(e);
        return engine::Renderer::ReadBack(software_);
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* software_;
    engine::Renderer renderer_;
};

std::string FileName(const std::string& holes) {
    std::string s = holes.empty() ? "none" : holes;
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

/// The main scene of the 3D edition, with the 3D additions the main scene builder will make.
void BuildMain3d() {
    scenes::BuildMainScene({true});
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    auto* output = engine::Engine::Current().FindObjectOfType<OutputController>();
    // Once the main scene builder adds the 3D edition itself, there is nothing left to add.
    if (!canvas || !output || engine::Engine::Current().FindObjectOfType<ControlCamera>()) return;
    scenes::Edition3dParts parts;
    parts.chart = canvas->FindChild("Chart");
    parts.flutePicture = canvas->FindChild("Flute");
    parts.photo = canvas->FindChild("Photo");
    parts.background = canvas->FindChild("Background");
    parts.aligner = engine::Engine::Current().FindObjectOfType<ObjectsAligner>();
    scenes::Build3dEdition(*canvas, *output, parts);
}

/// Shows the first note of the catalogue (of `flute` only, unless it is empty) whose variant has
/// this holes string.
bool ShowFingering(MainSceneController& main, const std::string& holes, const std::string& flute) {
    for (const Flute& f : main.flutes) {
        if (!flute.empty() && f.name != flute) continue;
        for (const Note& n : f.notes)
            for (std::size_t v = 0; v < n.noteVariants.size(); ++v)
                if (n.noteVariants[v].holesIndexes == holes) {
                    main.SetFluteByName(f.name);
                    main.SetNoteByName(n.name);
                    for (std::size_t k = 0; k < v; ++k) main.NextVariant();
                    return true;
                }
    }
    return false;
}

/// The 3D view's part of a screen, halved (each pixel the mean of four).
void PasteHalf(engine::Texture& sheet, const engine::Texture& screen, int left, int top) {
    const int y0 = static_cast<int>(960 - scenes::kView3dCentreY - scenes::kView3dHeight / 2);
    const int w = static_cast<int>(scenes::kView3dWidth) / 2, h = static_cast<int>(scenes::kView3dHeight) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::ivec4 sum(0);
            for (int k = 0; k < 4; ++k) sum += glm::ivec4(screen.GetPixel(2 * x + k % 2, y0 + 2 * y + k / 2));
            sheet.SetPixel(left + x, top + y, glm::u8vec4(sum / 4));
        }
}

std::vector<std::string> AllFingerings() {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Flute& f : ResourcesLoader::LoadFlutes())
        for (const Note& n : f.notes)
            for (const NoteVariants& v : n.noteVariants)
                if (seen.insert(v.holesIndexes).second) out.push_back(v.holesIndexes);
    return out;
}

int Screens(const std::string& dir, std::vector<std::string> holes, std::vector<int> stations, const std::string& flute) {
    engine::HeadlessPlatform platform((std::filesystem::temp_directory_path() / "ventage-pictures3d").string(), "Headless");
    engine::EngineConfig config;
    config.platform = &platform;
    config.screenSize = {1080, 1920};
    engine::Engine e(config);
    scenes::RegisterScenes(e, {true});
    scenes::RegisterTemplates3D(e);
    e.RegisterScene("MainScene3D", BuildMain3d);
    e.LoadScene("MainScene3D");
    for (int i = 0; i < 3; ++i) e.Step(1.0f / 60);
    auto* main = e.FindObjectOfType<MainSceneController>();
    auto* stationsComponent = e.FindObjectOfType<ControlCamera>();
    if (!main || !stationsComponent) {
        std::fprintf(stderr, "ventage-pictures3d: the 3D main scene did not start\n");
        return 1;
    }
    if (holes.size() == 1 && holes[0] == "all") holes = AllFingerings();
    if (holes.empty()) holes = {"0 1 2 3 4 5", "0 1 2 3 4", "0 1 2h", "0 2 3 4 5", "1 2 3 4 5", ""};
    if (stations.empty())
        for (int s = 0; s < static_cast<int>(stationsComponent->panoramaPosiotions.size()); ++s) stations.push_back(s);
    SoftwareFrame offscreen(e.screenSize());
    engine::MeshPass pass;
    double passSeconds = 0, frameSeconds = 0;
    int frames = 0;
    offscreen.renderer().AddWorldRenderer([&](SDL_Renderer* target, engine::Engine& engine) {
        const auto start = std::chrono::steady_clock::now();
        pass.Draw(target, engine);
        passSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    std::filesystem::create_directories(dir);
    for (const std::string& h : holes) {
        const int columns = 4, rows = (static_cast<int>(stations.size()) + columns - 1) / columns;
        engine::Texture sheet(columns * static_cast<int>(scenes::kView3dWidth) / 2, rows * static_cast<int>(scenes::kView3dHeight) / 2);
        int tile = 0;
        if (!ShowFingering(*main, h, flute)) {
            std::fprintf(stderr, "no note of %s has the holes string \"%s\"\n", flute.empty() ? "the catalogue" : flute.c_str(),
                         h.c_str());
            continue;
        }
        for (int i = 0; i < 12; ++i) e.Step(1.0f / 60);  // the fingers reach the pose
        for (int s : stations) {
            stationsComponent->currentPosition = s - 1;
            stationsComponent->ClickOnPannelPanorama();
            e.Step(1.0f / 60);
            const auto start = std::chrono::steady_clock::now();
            auto frame = offscreen.Render(e);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
            const std::string file = dir + "/" + (flute.empty() ? "" : flute + "_") + "station" + std::to_string(s) + "_" + FileName(h) + ".png";
            if (!frame || !frame->SavePng(file)) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
            PasteHalf(sheet, *frame, (tile % columns) * sheet.width() / columns, (tile / columns) * sheet.height() / rows);
            ++tile;
        }
        sheet.SavePng(dir + "/" + (flute.empty() ? "" : flute + "_") + "sheet_" + FileName(h) + ".png");
    }
    std::printf("%d screens; %d triangles drawn in the last; per frame: %.2f ms in all, %.2f ms for the 3D pass\n", frames,
                pass.stats().triangles, frames ? frameSeconds * 1000 / frames : 0.0, frames ? passSeconds * 1000 / frames : 0.0);
    // The pass's own work (skinning, lighting, culling, sorting), with next to nothing to fill.
    if (SDL_Surface* tiny = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
        if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(tiny)) {
            constexpr int kRuns = 50;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kRuns; ++i) pass.Draw(r, e);
            const double ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000 / kRuns;
            std::printf("the 3D pass without filling: %.2f ms\n", ms);
            SDL_DestroyRenderer(r);
        }
        SDL_FreeSurface(tiny);
    }
    return 0;
}

/// The holes string and picture name of every distinct fingering picture of a family's flutes,
/// named as the display looks it up (FamilyPhotoName).
std::vector<std::pair<std::string, std::string>> AllPictures(std::string_view family) {
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::string> seen;
    for (const Flute& f : ResourcesLoader::LoadFlutes())
        if (f.Family() == family)
            for (const Note& n : f.notes)
                for (const NoteVariants& v : n.noteVariants)
                    if (!v.photoName.empty() && seen.insert(v.photoName).second)
                        out.push_back({v.holesIndexes, FamilyPhotoName(family, v.photoName)});
    return out;
}

/// Each family's instrument from the front as its 2D pictures show it (360 × 1080 at 0.023 cm a
/// pixel of the tin whistle's size, which the 3D edition scales every family to, centred on the
/// picture's middle), with the hands in each fingering's pose, on a transparent ground: drawn
/// once on black and once on white, a pixel that differs is ground.
int Fingerings(const std::string& dir, const std::vector<std::string>& only) {
    engine::HeadlessPlatform platform((std::filesystem::temp_directory_path() / "ventage-pictures3d").string(), "Headless");
    engine::EngineConfig config;
    config.platform = &platform;
    config.screenSize = {360, 1080};
    engine::Engine e(config);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);  // the lone instrument misses the main scene's objects
    scenes::RegisterTemplates3D(e);
    auto& eye = engine::GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -50});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 540 * WhistleGeometry::kCmPerPixel;
    eye.AddComponent<engine::WorldView>();
    e.Instantiate(e.resources().Template("3DInstrument"));
    e.Step(1.0f / 60);
    Manager3dMode* mode = Manager3dMode::Instance();
    if (!mode) {
        std::fprintf(stderr, "ventage-pictures3d: the 3D instrument did not start\n");
        return 1;
    }
    SoftwareFrame offscreen(e.screenSize());
    engine::MeshPass::AddTo(offscreen.renderer());
    std::filesystem::create_directories(dir);
    int written = 0;
    for (const WhistleGeometry::Measures* family : WhistleGeometry::kFamilies) {
      mode->ShowFamily(std::string(family->family));
      for (const auto& [holes, name] : AllPictures(family->family)) {
        if (!only.empty() && std::find(only.begin(), only.end(), holes) == only.end()) continue;
        mode->PlayNote(holes);
        e.Step(HandPoses::kMoveSeconds);
        camera.backgroundColor = {0, 0, 0, 1};
        e.MarkVisualChange();
        auto onBlack = offscreen.Render(e);
        camera.backgroundColor = {1, 1, 1, 1};
        auto onWhite = offscreen.Render(e);
        if (!onBlack || !onWhite) return 1;
        engine::Texture picture(onBlack->width(), onBlack->height(), name);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const glm::u8vec4 b = onBlack->GetPixel(x, y), w = onWhite->GetPixel(x, y);
                picture.SetPixel(x, y, b == w ? glm::u8vec4(b.r, b.g, b.b, 255) : glm::u8vec4(0));
            }
        const std::string file = dir + "/" + name + ".png";
        if (!picture.SavePng(file)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        ++written;
      }
    }
    std::printf("%d fingering pictures written to %s\n", written, dir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screens, fingerings, flute;
    std::vector<std::string> holes;
    std::vector<int> stations;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ventage-pictures3d: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--screens")
            screens = value();
        else if (a == "--fingerings")
            fingerings = value();
        else if (a == "--flute")
            flute = value();
        else if (a == "--holes")
            holes.push_back(value());
        else if (a == "--stations") {
            std::stringstream list(value());
            for (std::string s; std::getline(list, s, ',');) stations.push_back(std::stoi(s));
        } else {
            std::fprintf(stderr,
                         "usage: ventage-pictures3d [--screens DIR] [--fingerings DIR] [--holes H]... [--stations 0,1] [--flute NAME]\n");
            return 2;
        }
    }
    int status = 0;
    if (!screens.empty()) status |= Screens(screens, holes, stations, flute);
    if (!fingerings.empty()) status |= Fingerings(fingerings, holes);
    return status;
}
