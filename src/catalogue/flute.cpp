#include "catalogue/flute.h"
