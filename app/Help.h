#pragma once

// The short usage printed after a bad flag.
const char* usageText();
// What --help prints: every flag, the script commands and the --level-def fields.
const char* helpText();
