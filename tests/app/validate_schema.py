#!/usr/bin/env python3
"""Validates every shipped and test scene and project.json against the schemas that
`kestrane schema` writes, and shows that the schema refuses a misspelt type, field and
enumeration name."""
import glob
import json
import subprocess
import sys

import jsonschema

kestrane, root = sys.argv[1], sys.argv[2]


def schema(which):
    out = subprocess.run([kestrane, "schema", which], check=True, capture_output=True, text=True).stdout
    s = json.loads(out)
    jsonschema.Draft202012Validator.check_schema(s)
    return jsonschema.Draft202012Validator(s)


scene, project = schema("scene"), schema("project")
failures = []
files = {"scene": sorted(glob.glob(f"{root}/content/scenes/*.json") + glob.glob(f"{root}/docs/examples/*/scenes/*.json") + glob.glob(f"{root}/tests/scenes/**/scenes/*.json", recursive=True)),
         "project": sorted(glob.glob(f"{root}/content/project.json") + glob.glob(f"{root}/docs/examples/*/project.json") + glob.glob(f"{root}/tests/scenes/**/project.json", recursive=True))}
for kind, validator in (("scene", scene), ("project", project)):
    for f in files[kind]:
        with open(f) as fh:
            doc = json.load(fh)
        errors = list(validator.iter_errors(doc))
        if errors:
            failures.append(f"{f}: {errors[0].message} at {'/'.join(map(str, errors[0].absolute_path))}")

bad = [
    {"objects": [{"name": "A", "components": [{"type": "CircleColider2D"}]}]},
    {"objects": [{"name": "A", "components": [{"type": "CircleCollider2D", "radiuss": 1}]}]},
    {"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "Dynamik"}]}]},
    {"objects": [{"name": "A", "components": [{"type": "Fsm", "states": [{"name": "S", "actions": [{"type": "Wait", "time": "long"}]}]}]}]},
]
for doc in bad:
    if scene.is_valid(doc):
        failures.append(f"the scene schema accepts {json.dumps(doc)}")

for f in failures:
    print(f)
print(f"schema: {len(files['scene'])} scenes and {len(files['project'])} project files checked")
sys.exit(1 if failures else 0)
