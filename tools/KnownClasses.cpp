#include "MrvForm.h"

// The panel and the platform classes a description may name are registered here.
void RegisterKnownClasses() {}
