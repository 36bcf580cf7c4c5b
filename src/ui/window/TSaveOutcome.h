// How a write of the vault that the user asked for ended: the window's commands and the
// merge with what another computer wrote meanwhile answer alike.
#pragma once

enum class TSaveOutcome { Saved, Failed, Cancelled };
