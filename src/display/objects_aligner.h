#pragma once
// ObjectsAligner: adapts the main screen, laid out for 9:16, once to the real screen's shape,
// and records that shape for the keyboard and the note-text placement.
//
//   creation      the notch adjustment (isIphoneX), then the classification and its changes
//   start         the Chinese-language adjustment
//   RepositionTxtCurrentNote(isKeyboardActive)   3:4 screens only: the note text's two places
// The shipped main scene hands it no rectangles and no piano position lists (its ScreenLayout
// places everything on every shape); the shape it records is still what the keyboard reads.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ui/rect_transform.h"
#include "frame/extensions.h"
#include "mode3d/manager_3d_version.h"

enum class AspectRatios : std::int32_t {
    ASPECT_9_16 = 0,
    ASPECT_10_16 = 1,
    ASPECT_3_4 = 2,
    ASPECT_9_18 = 3,
    ASPECT_IPHONEX = 4,
    ASPECT_2_3 = 5,
};

template <>
struct EnumTraits<AspectRatios> {
    static constexpr std::string_view typeName = "AspectRatios";
    static constexpr std::array<std::string_view, 6> names{"ASPECT_9_16", "ASPECT_10_16", "ASPECT_3_4",
                                                           "ASPECT_9_18", "ASPECT_IPHONEX", "ASPECT_2_3"};
};

class ObjectsAligner : public engine::Component {
public:
    bool isIphoneX = false;
    AspectRatios aspectRatio = AspectRatios::ASPECT_9_16;
    engine::Ref<engine::RectTransform> topBar2D, topBar3D, txtCurrentNote, namingPage, fingeringPage,
        textPositionCamera3D, flute, piano, tavrelundaLogo, txtVariant, btnNotesType;
    engine::Ref<Version3D::Manager3dVersion> manager3dVersion;

    void RepositionTxtCurrentNote(bool isKeyboardActive);
    void IPhoneXAlign();
    /// The screen shape of a width / height ratio.
    static AspectRatios Classify(float aspect);

protected:
    void Awake() override;
    void Start() override;

private:
    void Align();
};
