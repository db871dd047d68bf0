// Node's own fetch takes file paths for URLs and fails; the loader reads the wasm file instead.
if (typeof process === 'object' && typeof globalThis.fetch === 'function') globalThis.fetch = undefined;
