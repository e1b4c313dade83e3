#pragma once

// DES as the program uses it: a key from a key text, single blocks and many blocks at once.
#include "engine/crypto/des_batch.h"
#include "engine/crypto/des_block_cipher.h"
#include "engine/crypto/des_key_schedule.h"
