#pragma once

// DES as the program uses it: a key from a key text, single blocks and many blocks at once.
#include "des_batch.h"
#include "des_block_cipher.h"
#include "des_key_schedule.h"
