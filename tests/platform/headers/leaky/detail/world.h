#pragma once
// Behind detail/: allowed to name the backend.
#include <btBulletDynamicsCommon.h>
