#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"

// Keeps its object facing the way the main camera looks.
class FaceToCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;

protected:
    void Awake() override { camera = engine::Camera::main(); }
    void Update() override {
        if (auto* c = camera.Get()) transform()->SetRotation(engine::Quaternion::LookRotation(c->forward()));
    }
};
