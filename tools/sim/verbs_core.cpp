// The core verbs: the system, the program's start and end, messages, time
// and observations.
#include <cstdio>
#include <cstdlib>

#include "protocol/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/trace.h"
#include "sim/world.h"
#include "tools/sim/scenario.h"

namespace {

// Count leaves out the verb itself, so "screen 1024 768" is checked with a count of 2 against
// three words. Any number ParseInt takes is accepted, negative ones included; a verb with a
// narrower range must test that itself.
std::string CheckInts(const ScenarioLine& line, size_t count) {
    if (line.words.size() != count + 1) return "wrong number of words";
    int64_t value;
    for (size_t i = 1; i < line.words.size(); ++i)
        if (!ParseInt(line.words[i], &value)) return "a number, not '" + line.words[i] + "'";
    return "";
}


// The DPI of a scale, 96 (100 %) to 480 (500 %).
bool ValidDpi(const std::string& word) {
    int64_t dpi;
    return ParseInt(word, &dpi) && dpi >= 96 && dpi <= 480;
}

const VerbRegistration os({"os", VerbKind::World, "os 5.1|6.0|6.3|10.0 (MAJOR.MINOR) [dpi SYSTEM_DPI]",
                           [](const ScenarioLine& line) -> std::string {
                               int major, minor;
                               size_t n = line.words.size();
                               if ((n != 2 && n != 4) ||
                                   std::sscanf(line.words[1].c_str(), "%d.%d", &major, &minor) != 2)
                                   return "a version such as 5.1, then dpi and the system DPI";
                               if (n == 4 && (line.words[2] != "dpi" || !ValidDpi(line.words[3])))
                                   return "dpi and a DPI of 96..480";
                               return "";
                           },
                           [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                               std::sscanf(line.words[1].c_str(), "%d.%d", &sim::TheWorld().osMajor,
                                           &sim::TheWorld().osMinor);
                               if (line.words.size() == 4) sim::TheWorld().systemDpi = static_cast<int>(IntAt(line, 3));
                               return "";
                           }});

const VerbRegistration screen({"screen", VerbKind::World, "screen WIDTH HEIGHT",
                               [](const ScenarioLine& line) { return CheckInts(line, 2); },
                               [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                   // The size is written into the world directly, whereas a
                                   // display line goes through sim::SetDisplayMode. The values
                                   // world.displayWidth and world.displayHeight read these same
                                   // two fields.
                                   sim::TheWorld().screenWidth = static_cast<int>(IntAt(line, 1));
                                   sim::TheWorld().screenHeight = static_cast<int>(IntAt(line, 2));
                                   return "";
                               }});

const VerbRegistration layered({"layered", VerbKind::World, "layered on|off",
                                [](const ScenarioLine& line) {
                                    return OneOf(line, {"on", "off"});
                                },
                                [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                    sim::TheWorld().layeredAvailable = line.words[1] == "on";
                                    return "";
                                }});

const VerbRegistration colorengine({"colorengine", VerbKind::World, "colorengine running|absent",
                                    [](const ScenarioLine& line) {
                                        return OneOf(line, {"running", "absent"});
                                    },
                                    [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                        sim::TheWorld().colorEngineRunning = line.words[1] == "running";
                                        return "";
                                    },
                                    true});

const VerbRegistration instance({"instance", VerbKind::World, "instance running|absent",
                                 [](const ScenarioLine& line) {
                                     return OneOf(line, {"running", "absent"});
                                 },
                                 [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                     sim::TheWorld().instanceRunning = line.words[1] == "running";
                                     return "";
                                 }});

const VerbRegistration resource({"resource", VerbKind::World, "resource missing|damaged ID",
                                 [](const ScenarioLine& line) -> std::string {
                                     int64_t id;
                                     if (line.words.size() != 3 ||
                                         (line.words[1] != "missing" && line.words[1] != "damaged") ||
                                         !ParseInt(line.words[2], &id))
                                         return "missing or damaged, then a resource id";
                                     return "";
                                 },
                                 [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                                     int id = static_cast<int>(IntAt(line, 2));
                                     if (line.words[1] == "missing")
                                         sim::TheWorld().missingResources.insert(id);
                                     else
                                         sim::TheWorld().damagedResources.insert(id);
                                     return "";
                                 }});

const VerbRegistration start({"start", VerbKind::Event, "start",
                              [](const ScenarioLine& line) { return ExpectWords(line, 1); },
                              [](ScenarioRun& run, const ScenarioLine&) -> std::string {
                                  if (run.process.Started())
                                      return "one start per run (a world line begins the next run)";
                                  run.process.Start();
                                  return "";
                              }});

// Whether the system refused the latest `post`.
bool lastPostRefused = false;
const ObservableRegistration postRefused(Observable{"post.refused", [](int, int64_t* value) {
                                                        *value = lastPostRefused ? 1 : 0;
                                                        return true;
                                                    }});

const VerbRegistration post({"post", VerbKind::Event, "post MESSAGE WPARAM LPARAM",
                             [](const ScenarioLine& line) -> std::string {
                                 int64_t value;
                                 if (line.words.size() != 4) return "wrong number of words";
                                 if (!ScenarioMessageNumber(line.words[1], &value)) return "a message number or name";
                                 if (!ParseInt(line.words[2], &value) || !ParseInt(line.words[3], &value))
                                     return "numbers";
                                 return "";
                             },
                             [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                 std::string error = run.RequireRunning();
                                 if (!error.empty()) return error;
                                 int64_t message;
                                 ScenarioMessageNumber(line.words[1], &message);
                                 RecordPanelMessages();
                                 sim::Trace("send.post", "msg=" + sim::Hex(static_cast<uint64_t>(message), 4) +
                                                             " wParam=" + line.words[2] + " lParam=" + line.words[3]);
                                 lastPostRefused = !run.process.Post(static_cast<UINT>(message),
                                                                     static_cast<WPARAM>(IntAt(line, 2)),
                                                                     static_cast<LPARAM>(IntAt(line, 3)));
                                 return "";
                             }});

const VerbRegistration quit({"quit", VerbKind::Event, "quit",
                             [](const ScenarioLine& line) { return ExpectWords(line, 1); },
                             [](ScenarioRun& run, const ScenarioLine&) -> std::string {
                                 std::string error = run.RequireRunning();
                                 if (!error.empty()) return error;
                                 RecordPanelMessages();
                                 sim::Trace("send.quit",
                                            "msg=" + sim::Hex(UM_PANEL_QUIT, 4) + " wParam=" + sim::Hex(kQuitCode));
                                 run.process.Post(UM_PANEL_QUIT, kQuitCode, 0);
                                 return "";
                             }});

const VerbRegistration wait({"wait", VerbKind::Event, "wait MILLISECONDS",
                             [](const ScenarioLine& line) { return CheckInts(line, 1); },
                             [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                 int64_t ms = IntAt(line, 1);
                                 // CheckInts lets negative numbers through, so they are stopped
                                 // here. The cast below would otherwise turn -1 into the largest
                                 // 64-bit value and ask for a practically endless wait.
                                 if (ms < 0) return "a time that is not negative";
                                 run.process.Advance(static_cast<uint64_t>(ms));
                                 return "";
                             }});

// For checking the runner itself: the run's process dies on the spot, as a
// crashing program's does.
const VerbRegistration crash({"crash", VerbKind::Event, "crash",
                              [](const ScenarioLine& line) { return ExpectWords(line, 1); },
                              [](ScenarioRun&, const ScenarioLine&) -> std::string {
                                  // abort need not write out buffered output, so without this
                                  // flush the lines printed so far could be lost.
                                  std::fflush(stdout);
                                  std::abort();
                              }});

// The words of an expected text, joined by single blanks.
std::string ExpectedText(const ScenarioLine& line) {
    // Starts at index 2, behind the verb and the name. For "expect NAME[KEY] two words" the result
    // is "two words", with a blank before each word but the first.
    std::string text;
    for (size_t i = 2; i < line.words.size(); ++i) text += (i > 2 ? " " : "") + line.words[i];
    return text;
}

const VerbRegistration expect({"expect", VerbKind::Event,
                               "expect NAME VALUE|VALUE...|LOW..HIGH, or expect NAME[KEY] TEXT",
                               [](const ScenarioLine& line) -> std::string {
                                   std::string key;
                                   if (line.words.size() >= 2)
                                       if (const TextObservable* text = FindTextObservable(line.words[1], &key))
                                           return line.words.size() < 3 ? "a text to expect" : text->checkKey(key);
                                   if (line.words.size() != 3) return "wrong number of words";
                                   std::string error;
                                   const Observable* observable = FindObservable(line.words[1], &error);
                                   if (!observable) return error;
                                   return CheckExpectedValue(*observable, line.words[2]);
                               },
                               [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                   std::string key, text, error;
                                   if (const TextObservable* observable = FindTextObservable(line.words[1], &key)) {
                                       if (!observable->read(run, key, &text, &error)) return error;
                                       run.Expectation(text == ExpectedText(line), line, "'" + text + "'");
                                       return "";
                                   }
                                   int64_t seen = 0;
                                   if (!ReadObservable(line.words[1], &seen, &error)) return error;
                                   const Observable& observable = *FindObservable(line.words[1], &error);
                                   run.Expectation(ExpectedValueHolds(observable, line.words[2], seen), line,
                                                   ValueText(observable, seen));
                                   return "";
                               }});

const VerbRegistration state({"state", VerbKind::Event, "state",
                              [](const ScenarioLine& line) { return ExpectWords(line, 1); },
                              [](ScenarioRun&, const ScenarioLine&) -> std::string {
                                  for (const std::string& name : ObservableNames()) {
                                      if (name.rfind("world.", 0) == 0) continue;
                                      std::string error;
                                      int64_t value;
                                      if (name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0) {
                                          std::string base = name.substr(0, name.size() - 2);
                                          std::string values;
                                          for (int i = 0;; ++i) {
                                              if (!ReadObservable(base + "[" + std::to_string(i) + "]", &value, &error))
                                                  break;
                                              values += (i ? " " : "") + std::to_string(value);
                                          }
                                          if (!values.empty()) std::printf("  %s = %s\n", base.c_str(), values.c_str());
                                      } else if (ReadObservable(name, &value, &error)) {
                                          std::printf("  %s = %lld\n", name.c_str(), static_cast<long long>(value));
                                      }
                                  }
                                  std::fflush(stdout);
                                  return "";
                              }});

}  // namespace
