#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {

class Graphic;

// Base of the interactive widgets: the interactable flag and the colour tint of a target
// graphic as fingers hover and press. A non-interactable widget still takes touches (its
// graphic stops them) but does nothing with them.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // The graphic that is tinted; defaults to the graphic on the same object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable and live.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    State currentState() const;
    bool isPressed() const { return pressCount_ > 0; }
    bool isPointerInside() const { return hoverCount_ > 0; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplyTint();

private:
    bool interactable_ = true;
    int pressCount_ = 0;  // fingers holding it down
    int hoverCount_ = 0;  // fingers over it
};

}  // namespace platform
