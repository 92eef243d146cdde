#pragma once

#include <array>

#include "forms/FormProperties.h"
#include "resources/ResourceIds.h"

// The five keyboard layouts, in the order of the tray's layout menu: the item
// the user chooses, the viewer form it opens (Form2 to Form6: title, client
// size in twips, pictures) and whether Windows is also asked for the Bengali
// keyboard. Every fact of a layout stands here once; the menu, the switching,
// the tests and the benchmark all read it from this table.
struct Layout {
  MenuControlProperties menuItem;
  FormProperties viewer;
  bool requestsBengaliKeyboard;
};

namespace layout_rows {

// Picture1 sits at the client's top-left; 15 twips lower than most client
// areas, so one row of the form's own colour shows beneath it.
constexpr PictureBoxProperties Picture1(int picture) {
  return {.bounds = {0, 0, 10215, 3735}, .tabIndex = 0, .pictureResource = picture};
}

inline constexpr PictureBoxProperties kPicture1[] = {
    Picture1(IDB_KEYBOARD_KORVASI_LAYOUT), Picture1(IDB_KEYBOARD_KORVASI_INSCRIPT),
    Picture1(IDB_KEYBOARD_UNI_MERANTHI),   Picture1(IDB_KEYBOARD_DRAVIK),
    Picture1(IDB_KEYBOARD_QUORIN),
};

constexpr FormProperties Viewer(const wchar_t* title, int width, int height, int background,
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

}  // namespace layout_rows

inline constexpr std::array<Layout, 5> kLayouts = {{
    {{"MenuVisible", L"Korvasi Layout", false},
     layout_rows::Viewer(L"Korvasi Layout Viewer", 10215, 3750, 0, layout_rows::kPicture1[0]),
     true},
    {{"MenuInscript", L"Korvasi Inscript", false},
     layout_rows::Viewer(L"Korvasi Inscript Layout Viewer", 10215, 3750,
                         IDB_KEYBOARD_KORVASI_INSCRIPT, layout_rows::kPicture1[1]),
     false},
    {{"MenuUnimeranthi", L"Uni Meranthi", false},
     layout_rows::Viewer(L"Uni Meranthi", 10215, 3750, 0, layout_rows::kPicture1[2]),
     false},
    {{"MenuDravik", L"Dravik", false},
     layout_rows::Viewer(L"Oskin-Dravik1", 10185, 3720, IDB_BACKGROUND_DRAVIK,
                         layout_rows::kPicture1[3]),
     false},
    {{"MenuQuorin", L"Quorin", false},
     layout_rows::Viewer(L"Quorin", 10215, 3750, 0, layout_rows::kPicture1[4]),
     false},
}};
