#pragma once
// A public header that leaks a backend type: the check must fail on it.
#include <memory>
class btRigidBody;
struct Body { std::unique_ptr<btRigidBody> body; };
