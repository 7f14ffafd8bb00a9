#pragma once

// The fingerprint of the content this build validated (engine::contentFingerprint), written at
// build time by the content check (app/stamp): a start on exactly that content need not
// validate it again.
const char* builtContentFingerprint();
