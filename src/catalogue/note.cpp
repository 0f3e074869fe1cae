#include "catalogue/note.h"
