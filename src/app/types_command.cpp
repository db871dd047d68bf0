// `kestrane types` and `kestrane schema`: what content can place, for people and for editors.
#include <CLI/CLI.hpp>
#include <memory>

#include "app/commands.h"
#include "app/content_schema.h"
#include "app/type_reference.h"

namespace kestrane {

// The format string is shared with the callback, which runs after this function has returned and
// reads what parsing stored there.
Command addTypesCommand(CLI::App& app) {
  auto format = std::make_shared<std::string>("markdown");
  CLI::App* sub = app.add_subcommand("types", "list every component and action with its fields and operations");
  // IsMember rejects other values during parsing, so the callback can treat anything but "json" as
  // markdown.
  sub->add_option("--format", *format, "markdown or json")
      ->check(CLI::IsMember({"markdown", "json"}))
      ->capture_default_str();
  return {sub, [format](CommandIO& io) {
            if (*format == "json") io.out << typeReferenceJson().dump(2) << '\n';
            else io.out << typeReferenceMarkdown();
            return kExitDone;
          }};
}

// FILE is positional and optional: `kestrane schema` alone writes the scene schema, because the
// string starts as "scene".
Command addSchemaCommand(CLI::App& app) {
  auto file = std::make_shared<std::string>("scene");
  CLI::App* sub = app.add_subcommand("schema", "write the JSON Schema of scene files or of project.json");
  sub->add_option("FILE", *file, "scene or project")->check(CLI::IsMember({"scene", "project"}))->capture_default_str();
  return {sub, [file](CommandIO& io) {
            // Both schemas are printed with an indent of two spaces, and only the chosen one is
            // built.
            io.out << (*file == "project" ? projectSchema() : sceneSchema()).dump(2) << '\n';
            return kExitDone;
          }};
}

}  // namespace kestrane
