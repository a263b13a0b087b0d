// The programs running beside the panel that it talks to with posted
// WM_COMMANDs: the colour engine, the power manager and the on-screen
// display. Each records what it is told and, like the real program, stores
// its new state where the panel reads it later.
#pragma once
#include <cstdint>
#include <vector>

namespace sim {

enum class OsdKind {
    Absent,
    New,  // "CNewOsd"/"VAVAVA2", with a child control 108
    Old,  // "ZELOSD"/"ZELOSD", without one
};

struct SiblingCommand {
    uint32_t wParam;
    uintptr_t lParam;
};

struct SiblingsWorld {
    // The colour engine runs when TheWorld().colorEngineRunning.
    bool powerManagerRunning = false;
    OsdKind osd = OsdKind::Absent;

    // WM_COMMANDs received.
    std::vector<SiblingCommand> colorCommands;
    std::vector<SiblingCommand> powerCommands;
    std::vector<SiblingCommand> osdCommands;
};

SiblingsWorld& TheSiblings();

// Opens or closes the sibling windows to match the world: at program start,
// and when a running program should see one appear or vanish.
void SyncSiblingWindows();

// The OSD's child control 108, or null.
void* OsdControlWindow();

}  // namespace sim
