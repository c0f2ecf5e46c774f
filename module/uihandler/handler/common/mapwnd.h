#pragma once
// The map windows: the big map (window 29), the whole current map opened from the minimap's big-map
// button, and what it shares with the minimap (window 28, minimapwnd.h). The map picture "pan_map"
// is 512 x 512 pixels, one pixel a world unit; a world position (x, y) lies at horizontal pixel y
// and vertical pixel x of it. Both show the player's arrow, the party members and the map's NPCs;
// the big map also the creature markers the minimap UI handler sends. A game master's click on the
// map asks the game model to move the player there ("setposition"), which the server decides.

#include <cstdint>
#include <string>

#include "module/gamehandler/party.h"
#include "module/uihandler/handler/controlcheck.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

// The least and greatest map opacity, and the step of the big map's plus and minus buttons.
inline constexpr std::uint8_t kLeastMapAlpha = 60;
inline constexpr std::int32_t kMapAlphaStep = 20;

// The party member markers of both maps.
inline constexpr const char* kPartyMarkerNames[] = {"pan_party_0", "pan_party_1", "pan_party_2",
                                                    "pan_party_3", "pan_party_4", "pan_party_5"};

// The opacity the option's map transparency gives after the change, held to 60..255.
std::uint8_t MapAlpha(std::uint8_t option, std::int32_t delta);

// What both map windows share: the player's place and facing as the last tick read them, the NPC
// markers, the arrow, the party markers and the map click.
class MapView : public Base {
public:
    static constexpr std::int32_t kMapPixels = 512;
    static constexpr std::uint32_t kPartyMarkers = 6;

    // A click event on "pan_map" (its position relative to the panel) is taken when the
    // connection's privilege allows a jump from this window; inside the map (0 < px, py < 512) it
    // runs the console line "setposition py px". Any other event is not taken.
    bool OnControlEvent(Framework::UI::IControl::IEvent* event) override;

    std::int32_t GetPlayerX() const { return m_nX; }
    std::int32_t GetPlayerY() const { return m_nY; }
    std::uint32_t GetNpcMarkerCount() const { return m_dwNpcMarkers; }

protected:
    // Builds the layout; `jumpPrivileges` is the mask of the privileges (bit p for privilege p)
    // that may jump from the window.
    MapView(std::uint32_t id, const std::string& layout, std::uint32_t jumpPrivileges);

    // The frame panel takes the minimap UI handler's zone picture of the map and "pan_map" the
    // map's own picture, each keeping its colour.
    void ShowMapPictures(const char* frame);
    // Loads the map's NPC location table (the game field's map text names the share file) and
    // hangs a marker "pan_npc_N" under "pan_map" for each NPC in order.
    void AddNpcMarkers();
    // Reads the player's actor from the minimap UI handler: its place truncated and its facing.
    // False without an actor.
    bool ReadPlayer();
    // Turns the arrow to the player's facing.
    void RotateArrow();
    // Hangs a 10 x 10 marker of the name under "pan_map" at (left, top): border, layer 100, the
    // picture `index` of "mainbar_minimap" and the tool-tip. Null when it could not be made.
    Framework::UI::IControl::IComposite* AddMarker(const std::string& name, std::int32_t left, std::int32_t top,
                                                   std::int32_t index, const std::string& tooltip);
    // Moves the composite to the rectangle and shows or hides it.
    static void Place(Framework::UI::IControl::IComposite& composite, const Framework::UI::Rect& rect, bool visible);
    // Centres the marker, its size kept, on the member's position.
    static void Centre(Framework::UI::IControl::IComposite& marker, float memberX, float memberY);
    // The player character's name; empty without one.
    static std::string OwnName();
    // Walks the party's first six entries: visit(i, member) for the marker i, the member null for
    // an entry that is missing, is the player himself or stands on another map.
    template <typename Visit>
    static void WalkParty(const Visit& visit)
    {
        using Framework::GameHandler::IParty;
        const IParty::IReference* party = IParty::IReference::ms_pInstance;
        IParty::IReference::IIterator* members = party != nullptr ? party->CreateIterator() : nullptr;
        const std::string own = OwnName();
        for (std::uint32_t i = 0; i < kPartyMarkers; ++i) {
            const IParty::PartyMemberInfo* member = members != nullptr ? members->Current() : nullptr;
            if (members != nullptr)
                members->Next();
            const bool shown = member != nullptr && member->bySameMap != 0 && member->strName != own;
            visit(i, shown ? member : nullptr);
        }
        if (party != nullptr)
            party->ReleaseIterator(members);
    }

    ControlCheck m_Check;
    std::int32_t m_nX = 0;
    std::int32_t m_nY = 0;
    float m_fFacing[2] = {0.0f, 0.0f};
    std::uint32_t m_dwNpcMarkers = 0;

private:
    std::uint32_t m_dwJumpPrivileges;
};

class MapWnd final : public MapView {
public:
    static constexpr std::int32_t kId = 29;

    // Builds "UI/Game2/ui_mapwnd.txt": the map name, the frame and map pictures, the opacity of
    // the option record, the NPC markers.
    MapWnd();

    // The tick places the arrow and the party markers (not taken). BigmapUnit places a creature
    // marker, reusing "con_creature_N" when it exists; BigmapUnitClear hides the markers and
    // counts from 0 again; both taken. Nothing else.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // While the minimap UI handler reports the big map open: hides it, shows the minimap's
    // big-map show button and answers true; otherwise false.
    bool OnClose() override;
    // Button clicks: "btn_close" hides the big map (and shows the minimap's show button),
    // "btn_plus" and "btn_minus" change the opacity by 20; taken. Nothing else.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint32_t GetCreatureMarkerCount() const { return m_dwCreatures; }
    // Adds the change to the option record's map transparency (held to 60..255), shows it on
    // the frame and the map and stores it as the current option record.
    void ChangeOpacity(std::int32_t delta);

private:
    void OnTick();
    void AddCreature(std::uint8_t kind, std::uint16_t wireX, std::uint16_t wireY);
    void ClearCreatures();
    void CloseBigmap();

    std::uint32_t m_dwCreatures = 0;
};

} // namespace Framework::UIHandler::Handler::Common
