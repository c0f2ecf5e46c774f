// The renderer's Lua descriptions: "fontdescription.lua" and "mouse_shape.lua" read through the
// repository, run as data in an environment of their own under the instruction budget, and their
// entries read field by field as the device manager reads them for its fonts and its cursors.

#include <memory>
#include <string>

#include "module/renderer/device/luadescription.h"
#include "module/script/lua.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"

namespace Fuzz::LuaDescription {

namespace {

using Description = Framework::Renderer::LuaDescription;

// The entries of the description as the fonts read them: fourteen at most.
bool ReadFonts()
{
    Description file("fontdescription.lua", "font", "font_description");
    for (int index = 1; index <= 14; ++index) {
        if (!file.Enter(index))
            continue;
        file.Number("height");
        file.Number("width");
        file.Number("weight");
        file.Boolean("shadow");
        file.Text("facename");
        file.Leave();
    }
    return file.IsOpen();
}

// The entries as the cursors read them: up to the first that is not a table.
bool ReadCursors()
{
    Description file("mouse_shape.lua", "mouse", "mouse_shape");
    for (int index = 1; index <= 1024 && file.Enter(index); ++index) {
        file.Text("name");
        file.Text("texture");
        file.Text("texturepack");
        file.Leave();
    }
    return file.IsOpen();
}

} // namespace

bool Run(std::string_view input)
{
    WriteDataFiles(input, "fontdescription.lua");
    Installation::Get().Write("Data/mouse_shape.lua", input);
    ResourceManager resources;
    const std::unique_ptr<CLuaImpl> lua(CLuaImpl::Create());
    const bool fonts = ReadFonts();
    const bool cursors = ReadCursors();
    return fonts || cursors;
}

Seeds MakeSeeds()
{
    return {
        "font_description = {\n"
        "  { height = 12, width = 0, weight = 400, shadow = false, facename = 'Sans' },\n"
        "  { height = 16.5, width = '8', weight = 700, shadow = 1, facename = 7 },\n"
        "  'not an entry',\n"
        "}\n",
        "mouse_shape = { { name = 'normal', texture = 'cursor.dds', texturepack = '' },\n"
        "                { name = 'attack', texture = '', texturepack = 'cursor.tpack' } }\n"
        "local n = 0 for i = 1, 10 do n = n + i end\n"
        "mouse_shape[3] = { name = 'count' .. n }\n"
        "font_description = mouse_shape\n",
    };
}

} // namespace Fuzz::LuaDescription
