#pragma once
// Sanitizer builds only: graphics and sound drivers keep small allocations for the life of
// the process and are unloaded at exit, which would show as leaks from unknown code.

namespace bv::client {

/// Keeps every driver library loaded so far mapped until exit, so its allocations can be
/// named and told apart from ours. Does nothing outside sanitizer builds.
void PinDriverLibraries();

}  // namespace bv::client
