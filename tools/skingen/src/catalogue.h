// The skin catalogue: every image the panel loads, with its
// resource id, size and caption.
#pragma once

#include "looks.h"

#include <array>
#include <string>
#include <vector>

namespace skingen {

enum class Group { Knob, Color, Resolution, PowerXp, PowerVista };

enum class PowerIcon { None, Gauge, ClapperDisc, Folders, Battery };

struct Size {
    int w, h;
};

Size groupSize(Group group);
const char* groupTitle(Group group);

// One knob or button: four images, one per look.
struct ItemSpec {
    std::string name;
    Group group;
    std::array<int, 4> ids;  // indexed by Look
    std::string caption;     // empty for the knob (it carries arrows)
    PowerIcon icon;
};

struct BackgroundSpec {
    int id;
    bool vista;
    const char* name;
};

const std::vector<BackgroundSpec>& backgrounds();
const std::vector<ItemSpec>& items();

// Every resource id of the table, ascending (90 ids: 130..221 without 131, 138).
std::vector<int> allIds();

}  // namespace skingen
