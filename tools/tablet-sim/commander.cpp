/*
 * Turns one line of text into an action on a simulated tablet and answers with JSON events. Run
 * splits the line, finds the tablet by its id, and either calls it directly or has the script
 * parser turn the words into steps to queue. Plug builds a spec from the model code, the model
 * table and the options, in that order, and the map then owns the tablet. The tablets report
 * through the same sink from their own threads, so the sink must bear concurrent calls.
 */
#include "tools/tablet-sim/commander.h"

#include "foundation/json_helpers.h"
#include "platform/core/file_io.h"

namespace tabletsim {
namespace {

namespace json = foundation::json;

// A script file may be a few megabytes of generated strokes; not more.
constexpr uint64_t kMaxScriptSize = 64ull << 20;

// Each count falls back to the value already in the spec, so a model entry may lack any of them;
// productType is overwritten either way.
void FillFromModel(const Json::Value& model, TabletSpec& spec) {
  spec.expressKeys = static_cast<uint8_t>(json::GetInt(model, "hkeyNum", spec.expressKeys));
  spec.penButtons = static_cast<uint8_t>(json::GetInt(model, "PenKeyCount", spec.penButtons));
  spec.softKeys = static_cast<uint8_t>(json::GetInt(model, "skeyNum", spec.softKeys));
  spec.productType = json::GetBool(model, "isMonitor") ? 1 : 0;
}

// The demo's strokes, in fractions of the tablet: a frame's diagonals, a
// line across and one down, each followed by a pause with the pen away.
constexpr double kDemoStrokes[][4] = {
    {0.1, 0.1, 0.9, 0.9}, {0.1, 0.5, 0.9, 0.5}, {0.5, 0.1, 0.5, 0.9}, {0.9, 0.1, 0.1, 0.9}};
constexpr int kDemoStrokePoints = 200;
constexpr int kDemoPauseMs = 400;

bool DemoSteps(const TabletSpec& spec, std::vector<ScriptStep>& steps, std::string& error) {
  for (const auto& s : kDemoStrokes) {
    // The cast drops the fraction: 0.5 of 50001 gives 25000.
    const auto at = [](uint32_t max, double f) { return std::to_string(static_cast<uint32_t>(max * f)); };
    const std::string line = "stroke " + at(spec.maxX, s[0]) + " " + at(spec.maxY, s[1]) + " " + at(spec.maxX, s[2]) +
                             " " + at(spec.maxY, s[3]) + " n=" + std::to_string(kDemoStrokePoints);
    // The strokes go through the script parser, so they meet the same range checks as typed ones.
    // The wait after each stroke also marks where the tablet's loop hands over to other queued
    // steps.
    if (!ParseScriptLine(line, steps, error) ||
        !ParseScriptLine("wait " + std::to_string(kDemoPauseMs), steps, error))
      return false;
  }
  return true;
}

}  // namespace

Commander::Commander(std::filesystem::path simDir, Json::Value models, EventSink events)
    : m_SimDir(std::move(simDir)), m_Models(std::move(models)), m_Events(std::move(events)) {}

Commander::~Commander() = default;

// The map keeps ownership; the pointer is good until the id is unplugged.
SimTablet* Commander::Find(const std::string& id) {
  auto it = m_Tablets.find(id);
  return it == m_Tablets.end() ? nullptr : it->second.get();
}

bool Commander::Plug(const std::vector<std::string>& words, std::string& error) {
  if (words.size() < 3) {
    error = "plug <id> <model> [options]";
    return false;
  }
  const std::string& id = words[1];
  if (id.empty() || id.find_first_of("/\\. ") != std::string::npos) {
    error = "bad id: " + id;
    return false;
  }
  // A known id keeps its first spec: the model and options on this line are not read, and no
  // "plugged" event goes out.
  if (SimTablet* t = Find(id)) return t->Plug();
  TabletSpec spec;
  spec.id = id;
  // Splits at the first underscore, so "A_B_C" gives customer "A" and code "B_C". Both parts must
  // be non-empty.
  const size_t sep = words[2].find('_');
  if (sep == std::string::npos || sep == 0 || sep + 1 == words[2].size()) {
    error = "model is CUSTOMER_RDCODE: " + words[2];
    return false;
  }
  spec.customerCode = words[2].substr(0, sep);
  spec.rdCode = words[2].substr(sep + 1);
  const Json::Value& model = json::Member(m_Models, words[2]);
  // A model missing from the table is accepted with the spec's defaults. The options come
  // afterwards so that they override the table.
  if (model.isObject()) FillFromModel(model, spec);
  if (!ApplySpecOptions(words, 3, spec, error)) return false;
  auto tablet = std::make_unique<SimTablet>(m_SimDir, spec, m_Events);
  if (!tablet->Plug()) {
    error = "cannot listen in " + m_SimDir.string();
    return false;
  }
  // Stored only once it is plugged; on failure above, the local pointer destroys the tablet and
  // stops its thread.
  m_Tablets[id] = std::move(tablet);
  Json::Value ev(Json::objectValue);
  ev["event"] = "plugged";
  ev["id"] = id;
  ev["known"] = model.isObject();
  m_Events(json::ToCompact(ev));
  return true;
}

bool Commander::Run(const std::string& line) {
  std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return true;
  const std::string verb = words[0];
  if (verb == "quit") return false;
  std::string error;
  bool ok = true;
  SimTablet* tablet = words.size() >= 2 ? Find(words[1]) : nullptr;
  if (verb == "plug") {
    ok = Plug(words, error);
  } else if (!tablet) {
    ok = false;
    error = words.size() < 2 ? "missing tablet id" : "no tablet " + words[1];
  } else if (verb == "unplug") {
    // Erasing runs the tablet's destructor, which joins its player and unplugs it, so the event
    // below follows the real removal.
    m_Tablets.erase(words[1]);
    Json::Value ev(Json::objectValue);
    ev["event"] = "unplugged";
    ev["id"] = words[1];
    m_Events(json::ToCompact(ev));
  } else if (verb == "demo") {
    std::vector<ScriptStep> steps;
    ok = DemoSteps(tablet->Spec(), steps, error);
    if (ok) tablet->SetLoop(std::move(steps));
  } else if (verb == "rate" || verb == "idle" || verb == "set" || verb == "play") {
    int64_t v = 0;
    if (verb == "rate" && words.size() == 3 && ParseNumber(words[2], v) && v > 0) {
      tablet->SetRate(static_cast<int>(v));
    } else if (verb == "idle") {
      // Blocks the command loop for up to ten minutes; a timeout is answered as an error.
      ok = tablet->WaitIdle(600000);
    } else if (verb == "set" && words.size() == 3 && words[2].find('=') != std::string::npos &&
               ParseNumber(words[2].substr(words[2].find('=') + 1), v)) {
      ok = tablet->Set(words[2].substr(0, words[2].find('=')), v);
      if (!ok) error = "unknown setting " + words[2];
    } else if (verb == "play" && words.size() == 3) {
      const auto text = platform::ReadWholeFile(words[2], kMaxScriptSize);
      std::vector<ScriptStep> steps;
      // The whole script is parsed before anything is queued, so a bad line late in the file sends
      // nothing.
      ok = text && ParseScript(*text, steps, error);
      if (!text) error = "cannot read " + words[2];
      if (ok) tablet->Enqueue(std::move(steps));
    } else {
      ok = false;
      error = "bad arguments: " + line;
    }
  } else {
    // "pen t1 x=100 y=200" becomes "pen x=100 y=200". Unknown verbs also come here and are refused
    // by the script parser.
    words.erase(words.begin() + 1);  // the id; the rest is a script line
    std::string scriptLine;
    for (const std::string& w : words) scriptLine += w + " ";
    std::vector<ScriptStep> steps;
    ok = ParseScriptLine(scriptLine, steps, error);
    if (ok) tablet->Enqueue(std::move(steps));
  }
  // For queued steps "ok" means accepted, not sent; the tablet's "sent" event tells of that.
  Json::Value ev(Json::objectValue);
  ev["event"] = ok ? "ok" : "error";
  ev["command"] = verb;
  if (!ok) ev["message"] = error;
  m_Events(json::ToCompact(ev));
  return true;
}

}  // namespace tabletsim
