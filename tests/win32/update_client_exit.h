#pragma once

// How the update client of the tests ends: 0 when the replacement script was started (the
// check ends the process itself), else this base plus the result code the check posted.
inline constexpr int kUpdateClientPostedResultBase = 20000;
