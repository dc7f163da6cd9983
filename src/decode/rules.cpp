#include "decode/decoders.h"
