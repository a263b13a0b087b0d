#include "tools/soak/notebook.h"

#include <algorithm>

#include "tools/soak/format.h"

namespace soak {
namespace {

std::string RegistryGarbage(Random& r, const std::string& hive, const std::string& key, const std::string& value) {
    std::string line = "registry " + hive + " " + key + " " + value + " ";
    switch (r.Below(5)) {
    case 0: return line + "dword " + N(r.Between(-2, 10));
    case 1: return line + "dword " + N(OddNumber(r));
    case 2:
        return line + "text " + r.Pick(std::vector<std::string>{"1", "3", "8", "9", "-2", "abc", "2147483648", "0x5"});
    case 3: {
        std::string hex;
        for (int64_t i = r.Below(7); i > 0; --i)
            hex += "0123456789abcdef"[r.Below(16)], hex += "0123456789abcdef"[r.Below(16)];
        return line + "bytes " + (hex.empty() ? "-" : hex) + (r.Percent(50) ? " " + N(r.Below(12)) : "");
    }
    default: return line + "delete";
    }
}

// A display's brightness levels as WMI may report them: one, a few, every
// percentage, unsorted with repeats, some above 100.
std::string WmiLevels(Random& r) {
    switch (r.Below(5)) {
    case 0: return N(r.Between(0, 100));
    case 1: return "0..100";
    case 2: {
        int64_t low = r.Between(0, 100);
        return N(low) + ".." + N(r.Between(low, 120));
    }
    default: {
        std::string list = N(r.Between(0, 120));
        for (int64_t i = r.Between(1, 20); i > 0; --i) list += "," + N(r.Between(0, 120));
        return list;
    }
    }
}

}  // namespace

const std::vector<std::string> kSchemes = {
    "{512A6AC6-EFC1-4441-85C9-CCCF29B69CD2}", "{78DFEB2F-E5A8-40DD-80B5-D35C5DD37A26}",
    "{8833FF12-FEEE-4F7D-8A41-AF7DDA3AFAE6}", "{DF011ED9-9131-49B9-8090-46963CFB65CE}",
    "{381B4222-F694-41F0-9685-FF5BB260DF2E}"};

std::string AnyRegistryGarbage(Random& r) {
    switch (r.Below(4)) {
    case 0: return RegistryGarbage(r, "HKCU", "Software\\Brivanta", "LastDispMode");
    case 1: return RegistryGarbage(r, r.Percent(50) ? "HKCU" : "HKLM", "Software\\ZEL0100", "TINTARO_MODE");
    default: return RegistryGarbage(r, "HKCU", "Software\\TORQUA", "CurrentStep");
    }
}

std::string DisplayLine(Random& r) {
    switch (r.Below(8)) {
    case 0: return "display refuse " + N(r.Pick(std::vector<int64_t>{-1, -2, 1, -5, 7}));
    case 1: return "display accept";
    case 2: return "display unreadable";
    case 3: return "display " + N(r.Between(1, 4000)) + " " + N(r.Between(1, 3000));
    default: {
        static const std::vector<std::string> modes = {"800 480", "800 600", "1024 600", "1024 768", "640 480"};
        return "display " + r.Pick(modes) + (r.Percent(30) ? " " + N(r.Pick(std::vector<int64_t>{8, 16, 24, 32})) : "");
    }
    }
}

std::string WmiCall(Random& r) { return r.Pick(std::vector<std::string>{"connect", "query", "methods", "set"}); }

std::vector<std::string> World(Random& r) {
    std::vector<std::string> lines;
    bool vista = r.Percent(50);
    lines.push_back(vista ? "os 6.0" : "os 5.1");
    static const std::vector<std::string> screens = {"800 480", "800 600", "1024 600", "1024 768",
                                                     "640 480", "776 408", "320 200"};
    if (r.Percent(60)) lines.push_back("screen " + r.Pick(screens));
    if (r.Percent(10)) lines.push_back("layered off");
    if (r.Percent(3)) lines.push_back("instance running");
    if (r.Percent(15))
        lines.push_back(std::string("wow64 ") + (r.Percent(50) ? "on" : r.Percent(50) ? "off" : "missing"));
    switch (r.Below(4)) {
    case 0: lines.push_back("acpi absent"); break;
    case 1: lines.push_back("acpi fail"); break;
    default: lines.push_back("acpi " + N(r.Between(0, 15))); break;
    }
    // Windows' display brightness, chosen by the user; used on Vista without the device.
    if (r.Percent(25)) {
        lines.push_back("registry HKCU Software\\Brivanta UseWindowsBrightness dword " + N(r.Percent(85) ? 1 : 0));
        if (r.Percent(70)) lines.push_back("acpi absent");
        if (r.Percent(85)) lines.push_back("wmi present " + N(r.Between(0, 100)) + " " + WmiLevels(r));
        if (r.Percent(15)) lines.push_back((r.Percent(50) ? "wmi fail " : "wmi hang ") + WmiCall(r));
    }
    if (!vista || r.Percent(20)) {  // the mixer (Vista ignores it, mostly)
        switch (r.Below(8)) {
        case 0: lines.push_back("mixer none"); break;
        case 1:
            lines.push_back(std::string("mixer fail ") +
                            r.Pick(std::vector<const char*>{"waveout", "nomixer", "open"}));
            break;
        case 2: lines.push_back("mixer headphones"); break;
        default: {
            int64_t low = r.Percent(70) ? 0 : OddNumber(r) & 0xFFFFFFFF;
            int64_t high = r.Percent(60) ? 65535 : OddNumber(r) & 0xFFFFFFFF;
            std::string line = "mixer speakers " + N(low) + " " + N(high);
            if (r.Percent(60))
                line += " value " + N(r.Percent(70) ? r.Between(std::min(low, high), std::max(low, high))
                                                    : OddNumber(r) & 0xFFFFFFFF);
            if (r.Percent(20)) line += " channels " + N(r.Between(1, 8));
            if (r.Percent(10)) line += " disabled";
            if (r.Percent(5)) line += " novolume";
            if (r.Percent(5)) line += " reportchannels " + N(r.Between(0, 9));
            if (r.Percent(5)) line += " reportcontrols " + N(r.Between(0, 9));
            lines.push_back(line);
            for (int64_t i = r.Percent(30) ? r.Between(1, 3) : 0; i > 0; --i) {
                static const std::vector<std::string> types = {"mute",  "mux",    "singleselect", "multipleselect",
                                                               "mixer", "volume", "0x50030001"};
                std::string control = "mixer control " + r.Pick(types);
                if (r.Percent(30)) control += " uniform";
                if (r.Percent(30)) control += " items " + N(r.Between(0, 6));
                if (r.Percent(40)) control += " value " + N(r.Between(0, 3));
                if (r.Percent(10)) control += " disabled";
                if (r.Percent(5)) control += " reportitems " + N(r.Between(0, 9));
                lines.push_back(control);
            }
        }
        }
    }
    if (vista || r.Percent(10)) {
        for (int64_t i = r.Between(0, 3); i > 0; --i) {
            static const std::vector<std::string> forms = {"speakers", "speakers", "headphones", "lineout", "0", "99"};
            std::string line = "endpoint " + r.Pick(forms);
            if (r.Percent(60))
                line += " " +
                        std::string(r.Pick(std::vector<std::string>{"0.0", "1.0", "0.5", "0.33", "0.999", "0.0001"}));
            if (r.Percent(15)) line += " muted";
            if (r.Percent(10)) line += " noproperty";
            if (r.Percent(10)) line += " noactivate";
            lines.push_back(line);
        }
    }
    if (r.Percent(40)) lines.push_back(DisplayLine(r));
    lines.push_back(std::string("displayservice ") + r.Pick(std::vector<const char*>{"present", "absent", "failing"}));
    for (int64_t i = r.Below(4); i > 0; --i) lines.push_back(AnyRegistryGarbage(r));
    if (r.Percent(70)) lines.push_back("colorengine running");
    if (r.Percent(75)) lines.push_back("powermanager running");
    if (r.Percent(60)) lines.push_back(std::string("osd ") + r.Pick(std::vector<const char*>{"new", "old", "absent"}));
    if (r.Percent(30))
        lines.push_back(std::string("power-source ") + r.Pick(std::vector<const char*>{"ac", "battery", "unknown"}));
    if (r.Percent(50)) {
        lines.push_back("scheme " +
                        (r.Percent(85)
                             ? r.Pick(kSchemes)
                             : std::string(r.Pick(std::vector<const char*>{"fail", "nofunction", "nolibrary"}))));
    }
    return lines;
}

}  // namespace soak
