#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "character/show/TvShowStage.h"
#include "engine/resource/Handle.h"

class CModelInstanceNode;
class CTransform;

// The TV-shopping show on the device: a screen-space TV in the indicator
// scene that sells one item, with its name plate (or the cloth's picture),
// the item turning, a speech balloon pointing at the room's TV and an
// eight-wheel money counter. The character owns it and steps it first in
// each update; the application gives it its host (message queue, pointer,
// camera, cursor).
class CTvShopping : public CTvShowStage {
public:
    // name: the character's name; the show is "<name>_zaplenu". The TV and
    // the dial hang in the render manager's indicator root; the item on show
    // is lit with its item light set, and with the room's again after.
    CTvShopping(const std::string& name, CRenderManager* renderManager, ISetting* setting,
                const std::string& modelScope);
    ~CTvShopping() override;

protected:
    void DrawBalloon(CCameraResource* view) override;
    void DrawMoneyCounter(CRenderManager* renderManager, const float (&digits)[CTvShowProgram::WHEEL_COUNT]) override;
    void DrawItem(CRenderManager* renderManager, CItem& item, CTransform* node) override;
    void ShowPanel(const CItem& item) override;

private:
    void ShowNamePlate(const CItem& item);
    void ShowClothPicture(const CItem& item);

    CModelInstanceNode* m_dial;
    // The balloon's resources and the panel's textures join the registry:
    // held by handle, resolved at use.
    CHandle m_balloonGeometry;
    CHandle m_balloonShader;
    CHandle m_balloonShape;
    // Made once: the counter's wheel place and the item's two places.
    CTransform* m_moneyNumTrans;
    CTransform* m_itemTrans;
    CTransform* m_itemLocalTrans;
    // The same three (item local, item, counter), by handle, for the end.
    CHandle m_placeHandles[3];

    CHandle m_namePlate;
    CHandle m_clothSprite;
    CHandle m_clothShadow;
    CHandle m_plateTexture;
    std::string m_plateFile;
    CHandle m_clothTexture;
    std::string m_clothFile;
};
