#include "tests/receivables/TituloFixture.h"
