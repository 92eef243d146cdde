#include <array>

#include "resources/ResourceIds.h"
#include "viewers/ViewerForm.h"

namespace {

// Picture1 sits at the client's top-left; 15 twips lower than most client
// areas, so one row of the form's own colour shows beneath it.
constexpr PictureBoxProperties Picture1(int picture) {
  return {.bounds = {0, 0, 10215, 3735}, .tabIndex = 0, .pictureResource = picture};
}

constexpr PictureBoxProperties kPicture1[] = {
    Picture1(IDB_KEYBOARD_KORVASI_LAYOUT), Picture1(IDB_KEYBOARD_KORVASI_INSCRIPT),
    Picture1(IDB_KEYBOARD_UNI_MERANTHI),   Picture1(IDB_KEYBOARD_DRAVIK),
    Picture1(IDB_KEYBOARD_QUORIN),
};

constexpr FormProperties ViewerFormRow(const wchar_t* title, int width, int height, int background,
                                       const PictureBoxProperties& picture1) {
  return {.caption = title,
          .borderStyle = BorderStyle::FixedSingle,
          .minButton = false,
          .maxButton = false,
          .client = {45, 435, width, height},
          .startUpPosition = StartUpPosition::CenterScreen,
          .iconResource = IDI_APPLICATION_ICON,
          .pictureResource = background,
          .picture1 = &picture1};
}

// Form2 to Form6: title, client size in twips, background picture, Picture1.
constexpr std::array<FormProperties, 5> kViewerForms = {{
    ViewerFormRow(L"Korvasi Layout Viewer", 10215, 3750, 0, kPicture1[0]),
    ViewerFormRow(L"Korvasi Inscript Layout Viewer", 10215, 3750, IDB_KEYBOARD_KORVASI_INSCRIPT,
                  kPicture1[1]),
    ViewerFormRow(L"Uni Meranthi", 10215, 3750, 0, kPicture1[2]),
    ViewerFormRow(L"Oskin-Dravik1", 10185, 3720, IDB_BACKGROUND_DRAVIK, kPicture1[3]),
    ViewerFormRow(L"Quorin", 10215, 3750, 0, kPicture1[4]),
}};

}  // namespace

const FormProperties& ViewerFormProperties(Viewer viewer) {
  return kViewerForms[static_cast<std::size_t>(viewer)];
}
