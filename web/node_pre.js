// The headless command under Node, on the host's files (NODERAWFS):
// Node's own fetch takes file paths for URLs and fails, so the loader reads the wasm file instead;
// and the program sees the host's environment (HOME, XDG_DATA_HOME, ...), as natively, not the
// browser's made-up one, so that its stores are where the native command keeps them.
if (typeof process === 'object' && typeof globalThis.fetch === 'function') globalThis.fetch = undefined;
Module['preRun'] = [].concat(Module['preRun'] || [], [function () { Object.assign(ENV, process.env); }]);
