#pragma once
#include <string>
#include <vector>

namespace engine {

// A fingerprint of a content folder as validation reads it: the path, size and bytes of every
// file but the authors' notes (*.md) and the fonts (validation reads neither), and but the
// paths in `without` (relative, with '/'), which count as absent. Sixteen hex digits, the same
// on every machine; empty when the folder cannot be read. A build validates its content once
// and keeps this, so a start whose content matches it can skip validating it again.
std::string contentFingerprint(const std::string& dir,
                               const std::vector<std::string>& without = {});

}  // namespace engine
