#pragma once

// How the update client of the tests ends: 0 when the replacement script was started (the
// client ends the process itself), else this base plus the check's result code.
inline constexpr int kUpdateClientPostedResultBase = 20000;
