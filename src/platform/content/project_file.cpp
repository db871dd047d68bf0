#include "platform/content/project_file.h"

#include "platform/content/content_context.h"
#include "platform/content/json_file.h"
#include "platform/content/json_read.h"
#include "platform/engine/math.h"

namespace kestrane {

namespace {

constexpr int kFormat = 1;

// Below the shortest step a frame would be thousands of physics steps; past a second the
// physics no longer follows the play.
float readTimeStep(const json& j, LoadContext& ctx) {
  float v = readFloat(j, ctx);
  if (!(v >= 0.0001f && v <= 1.0f)) ctx.fail("a number of seconds from 0.0001 to 1");
  return v;
}

// The screen is drawn into an image of this size.
int readScreenSide(const json& j, LoadContext& ctx) {
  int v = readInt(j, ctx);
  if (v < 1 || v > 16384) ctx.fail("a number of pixels from 1 to 16384");
  return v;
}

// The engine's own tags always exist; the project's are added to them.
void readTags(const json& j, ProjectSettings& s, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail("an array of tag names");
  for (size_t i = 0; i < j.size(); ++i) {
    PathStep step(ctx, i);
    std::string tag = readString(j[i], ctx);
    if (tag.empty()) ctx.fail("a tag name, not an empty string");
    bool known = false;
    for (const std::string& t : s.tags) known = known || t == tag;
    if (!known) s.tags.push_back(tag);
  }
}

// Likewise the engine's layers; a project entry of the same name renumbers it.
void readLayers(const json& j, ProjectSettings& s, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("an object {NAME: NUMBER, ...}");
  for (auto& [name, value] : j.items()) {
    PathStep step(ctx, name);
    if (name.empty()) ctx.fail("a layer name, not an empty string");
    int n = readInt(value, ctx);
    if (n < 0 || n > 31) ctx.fail("a layer number from 0 to 31");
    s.layers[name] = n;
  }
}

// The counts of the run summary: [{"variable": NAME, "label": TEXT}, ...]; the label defaults to
// the variable's name.
void readSummary(const json& j, ProjectSettings& s, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail("an array of {\"variable\": NAME, \"label\": TEXT}");
  s.summary.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    PathStep step(ctx, i);
    const json& e = j[i];
    if (!e.is_object()) ctx.fail("{\"variable\": NAME, \"label\": TEXT}");
    checkKeys(e, ctx, {"variable", "label"}, "a summary count");
    ProjectSettings::SummaryCount c;
    {
      PathStep vs(ctx, std::string("variable"));
      if (!e.contains("variable") || !e["variable"].is_string() || e["variable"].get<std::string>().empty())
        ctx.fail("a variable name");
      c.variable = e["variable"].get<std::string>();
    }
    c.label = c.variable;
    ifKey(e, "label", ctx, [&](const json& v) { c.label = readString(v, ctx); });
    s.summary.push_back(std::move(c));
  }
}

// Renderers draw back to front in this order; a renderer left on "Default" needs that layer.
void readSortingLayers(const json& j, ProjectSettings& s, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail("an array of sorting layer names, back to front");
  s.sortingLayers.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    PathStep step(ctx, i);
    std::string name = readString(j[i], ctx);
    if (name.empty()) ctx.fail("a sorting layer name, not an empty string");
    for (const std::string& known : s.sortingLayers)
      if (known == name) ctx.fail("each sorting layer once (\"" + name + "\" is listed twice)");
    s.sortingLayers.push_back(name);
  }
  bool hasDefault = false;
  for (const std::string& n : s.sortingLayers) hasDefault = hasDefault || n == "Default";
  if (!hasDefault) s.sortingLayers.insert(s.sortingLayers.begin(), "Default");
}

// The global variables belong to whichever layer registered the section (the machines'); the
// loader only hands it on.
void readGlobals(const json& v, LoadContext& ctx) {
  if (auto read = TypeRegistry::instance().projectSection("globals")) read(v, ctx);
}

void readProject(const json& j, Project& p, LoadContext& ctx) {
  ProjectSettings& s = p.settings;
  checkKeys(j, ctx,
            {"format", "firstScene", "tags", "layers", "sortingLayers", "time", "physics2d", "screen", "globals",
             "services", "summary"},
            "project.json");
  ifKey(j, "format", ctx, [&](const json& v) {
    if (readInt(v, ctx) != kFormat) ctx.fail("format 1 (the format this runtime reads)");
  });
  ifKey(j, "firstScene", ctx, [&](const json& v) {
    s.firstScene = readString(v, ctx);
    if (s.firstScene.empty()) ctx.fail("a scene name, not an empty string");
  });
  ifKey(j, "tags", ctx, [&](const json& v) { readTags(v, s, ctx); });
  ifKey(j, "layers", ctx, [&](const json& v) { readLayers(v, s, ctx); });
  ifKey(j, "sortingLayers", ctx, [&](const json& v) { readSortingLayers(v, s, ctx); });
  ifKey(j, "time", ctx, [&](const json& t) {
    checkKeys(t, ctx, {"fixedDeltaTime", "maximumDeltaTime"}, "time");
    ifKey(t, "fixedDeltaTime", ctx, [&](const json& v) { s.fixedDeltaTime = readTimeStep(v, ctx); });
    ifKey(t, "maximumDeltaTime", ctx, [&](const json& v) { s.maximumDeltaTime = readTimeStep(v, ctx); });
  });
  ifKey(j, "physics2d", ctx, [&](const json& ph) {
    checkKeys(ph, ctx, {"gravity", "queriesHitTriggers", "queriesStartInColliders"}, "physics2d");
    ifKey(ph, "gravity", ctx, [&](const json& v) { s.gravity = readVector2(v, ctx); });
    ifKey(ph, "queriesHitTriggers", ctx, [&](const json& v) { s.queriesHitTriggers = readBool(v, ctx); });
    ifKey(ph, "queriesStartInColliders", ctx, [&](const json& v) { s.queriesStartInColliders = readBool(v, ctx); });
  });
  ifKey(j, "screen", ctx, [&](const json& sc) {
    checkKeys(sc, ctx, {"width", "height"}, "screen");
    ifKey(sc, "width", ctx, [&](const json& v) { s.screenWidth = readScreenSide(v, ctx); });
    ifKey(sc, "height", ctx, [&](const json& v) { s.screenHeight = readScreenSide(v, ctx); });
  });
  // The services layer reads its own settings; here they only need to be an object.
  ifKey(j, "services", ctx, [&](const json& v) {
    if (!v.is_object()) ctx.fail("an object of service settings");
    s.services = v;
  });
  ifKey(j, "summary", ctx, [&](const json& v) { readSummary(v, s, ctx); });
  ifKey(j, "globals", ctx, [&](const json& v) {
    p.globals = v;
    readGlobals(v, ctx);
  });
  if (!j.contains("globals")) readGlobals(p.globals, ctx);
}

}  // namespace

Project loadProject(const std::string& contentDir) {
  Project p;
  p.file = contentDir + "/project.json";
  p.settings.contentDir = contentDir;
  json j = readJsonFile(p.file);
  ContentLoadContext ctx(p.file, p.settings, contentDir);
  try {
    readProject(j, p, ctx);
  } catch (const json::exception& e) {
    // A reader that asked the document for the wrong kind: still bad content, at the key read.
    ctx.fail(std::string("another kind of value (") + e.what() + ")");
  }
  return p;
}

void applyProject(const Project& project) {
  engine().settings = project.settings;
  ContentLoadContext ctx(project.file, project.settings, project.settings.contentDir);
  PathStep step(ctx, std::string("globals"));
  readGlobals(project.globals, ctx);
}

}  // namespace kestrane
