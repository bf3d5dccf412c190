// The half of a checked save that both systems share: how long a save waits for the lock,
// and whether the file still holds what an earlier read found.
#pragma once

#include "platform/data_file.h"

// Longer than any retry of the move while another run holds the file open for a moment.
inline constexpr int SAVE_LOCK_WAIT_MS = 1500;
inline constexpr int SAVE_LOCK_POLL_MS = 1;
// The byte that the save's lock covers: past the largest data file (1,924 bytes) and far past
// any read of one, so that a share that enforces locked ranges never blocks a load.
inline constexpr long long SAVE_LOCK_OFFSET = 1LL << 30;

// Whether a read of the file, made as the earlier read was made (with room for read_limit
// bytes), found exactly the bytes the condition expects: the same number and the same bytes.
bool holds_expected_bytes(bool read, const unsigned char* found, std::size_t size, const ReplaceCondition& condition);
