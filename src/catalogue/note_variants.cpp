#include "catalogue/note_variants.h"
