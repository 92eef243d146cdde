/*
 * Builds one record per entry of kLayouts, in table order: its caption, menu command, picture
 * resource number and that picture as found in the measured exe. The exe stays loaded as a data
 * file until destruction. Emit reports the records, and LayoutCommand and ExitCommand choose a
 * command by protocol.
 */
#include "MeasuredLayouts.h"

#include "MinimalCommands.h"
#include "Record.h"
#include "forms/ResourcePicture.h"
#include "forms/RuntimeError.h"
#include "tray/Form1.h"
#include "viewers/Layouts.h"

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // With -1 the count includes the terminating null, so the string holds size - 1 characters; a
  // failed count (0) or empty text (1) gives an empty string.
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

MeasuredLayouts::MeasuredLayouts(const std::wstring& programExe)
    : module_(LoadLibraryExW(programExe.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
  if (!module_) RaiseLastError("open the program's exe for its pictures");
  // Each index is the table position, so layouts_[i] always matches kLayouts[i] and
  // LayoutMenuItem(i).
  for (std::size_t i = 0; i < kLayouts.size(); ++i) {
    const int picture = kLayouts[i].viewer.picture1->pictureResource;
    layouts_.push_back({i, Utf8(kLayouts[i].menuItem.caption), MenuCommand(LayoutMenuItem(i)),
                        picture, ResourcePicture::Find(module_, picture).Bitmap()});
  }
}

MeasuredLayouts::~MeasuredLayouts() { FreeLibrary(module_); }

void MeasuredLayouts::Emit() const {
  JsonWriter json;
  json.BeginObject().Key("test").String("layouts").Key("layouts").BeginArray();
  for (const MeasuredLayout& layout : layouts_) {
    json.BeginObject();
    json.Key("index").Int(static_cast<std::int64_t>(layout.index));
    json.Key("caption").String(layout.caption);
    json.Key("menu_command").Int(layout.menuCommand);
    json.Key("picture_resource").Int(layout.pictureResource);
    json.Key("picture_size").BeginArray();
    json.Int(layout.picture.Width());
    json.Int(layout.picture.Height());
    json.EndArray();
    json.EndObject();
  }
  json.EndArray().EndObject();
  EmitLine(json);
}

// Menu gets the menu item's command. Any other protocol gets the picture's resource number, which
// is the minimal program's command for showing that picture.
unsigned LayoutCommand(Protocol protocol, const MeasuredLayout& layout) {
  return protocol == Protocol::Menu ? layout.menuCommand
                                    : static_cast<unsigned>(layout.pictureResource);
}

unsigned ExitCommand(Protocol protocol) {
  return protocol == Protocol::Menu ? MenuCommand(MenuExit) : kMinimalExitCommand;
}
