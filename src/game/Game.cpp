/*
 * Loads the pictures, sounds and sprites that outlast a level, and fills a level with its objects.
 * CreateResources has to run first, because BuildLevel uses the textures it loads. BuildLevel lays
 * the platforms before the diamonds and walkers that stand on them, and draws random numbers as it
 * goes, so its order decides the layout for a given seed. Bonuses and balloons are tied to their
 * rings by list index, which is why the add steps append a ring along with the object. The
 * counters are stored XOR-masked and must go through their getters and setters.
 */
#include "game/Game.h"

#include "core/FormServices.h"
#include "core/Random.h"
#include "level/Limits.h"
#include "level/ParticleSetUp.h"
#include "level/Resources.h"

TGame* Game = nullptr;

namespace {

// Every entry of the pack into frames[1..N-1].
template <size_t N>
void LoadFrames(TPackBlock (&frames)[N], const char* pack) {
  // Pack entries count from 0 and frames from 1: a table of 13 blocks takes entries 0 to 11, and
  // frames[0] is not filled.
  for (size_t k = 1; k < N; ++k) LoadPackEntry(frames[k], static_cast<int>(k - 1), pack);
}

template <size_t N>
void FreeFrames(TPackBlock (&frames)[N]) {
  for (TPackBlock& block : frames) FreePackBlock(block);
}

// A side of the platform and a spot up to 0.3 of its half width from its centre.
double SpotOn(const TPlatform& platform) {
  // Maps a draw of 0 to the right side and 1 to the left. The side is drawn in its own statement,
  // which fixes the order of the two draws.
  int side = 1 - 2 * Random(2);
  return platform.FX + side * (Random(kSpotDraws) / 100.0) * platform.FHalfWidth;
}

}  // namespace

void TGame::SetScore(int32_t n) {
  // Zero is accepted, so a new game can clear the score.
  if (n >= 0) FScore = Mask(n);
}

int TGame::BackgroundIndex() const {
  // Levels 1, 2, 3 and 4 give 0, 1, 2 and 0 again; multiples of 3 reach the default.
  switch (GetLevel() % 3) {
    case 1:
      return 0;
    case 2:
      return 1;
    default:
      return 2;
  }
}

void TGame::ShowLifeIcons() {
  HideLifeIcons();
  int lives = GetLives();
  if (lives == 3) iSpriteShow(FLifeIcons[3]);
  if (lives >= 2) iSpriteShow(FLifeIcons[2]);
  if (lives >= 1) iSpriteShow(FLifeIcons[1]);
}

void TGame::HideLifeIcons() {
  for (int k = 1; k <= 3; ++k) iSpriteHide(FLifeIcons[k]);
}

const TPackBlock* TGame::FrameBlocks(TFrameTable table) const {
  switch (table) {
    case TFrameTable::Raven:
      return FRavenFrames;
    case TFrameTable::Parcel:
      return FParcelFrames;
    case TFrameTable::Cangoroo:
      return FCangorooFrames;
    case TFrameTable::Mouse:
      return FMouseFrames;
    case TFrameTable::Blue:
      return FBlueFrames;
    case TFrameTable::Toothy:
      break;
  }
  // Toothy leaves the switch to return here, so every path yields a table. The pointer leads into
  // the game object itself and must not be freed.
  return FToothyFrames;
}

void TGame::EndGame() {
  iSpriteShow(GameOverSprite);
  // The level and score are no longer shown after game over; prints stay until hidden.
  iPrintsHide();
  // From now on Update skips RunPhase, so the hero and the clock stop while the raven, clouds and
  // rings go on moving.
  FHeroInactive = true;
  // The picture covers the level: the platforms in front would be drawn over it.
  SendGameSpritesBack();
  Form()->Timer6.SetEnabled(true);
  PlaySoundNow(FGameOverSound);
}

void TGame::CreateResources() {
  CreateExhaust();
  FCloudTextures[1] = iTextureCreate("data\\cloud1.png");
  FCloudTextures[2] = iTextureCreate("data\\cloud2.png");
  FLevelDoneSound = iSoundCreate("sound\\level_complete.wav", 0);
  FGameOverSound = iSoundCreate("sound\\game_over.wav", 0);
  FUfoSound = iSoundCreate("sound\\UFO.wav", 0);
  FOutOfTimeSound = iSoundCreate("sound\\out_time.wav", 0);
  // The loading picture stays up while the rest is read.
  iSpriteShow(LoadingSprite);
  iSpriteRender(LoadingSprite, -1);
  // Level 0 is the state before play: the level start raises the number, so the first level built
  // is 1.
  SetLevel(0);
  SetScore(0);
  SetLives(3);
  CreateBackgrounds();
  for (int k = 1; k <= 4; ++k) FBlockTextures[k] = LoadPackTexture("data\\Blocks.dat", k - 1, 1001099 + k);
  FClockPicture = iTextureCreate("data\\clock.png");
  FBananaPicture = iTextureCreate("data\\Banana.png");
  FPearPicture = iTextureCreate("data\\Pear.png");
  FHero.Init();
  // Has to precede the TextureFromBlock calls below, which make their pictures from the first
  // frame of the tables filled here.
  LoadFrameTables();
  FSnowPicture = TextureFromBlock(FSnowFrames[1], 1001246);
  FDiamondPicture = TextureFromBlock(FDiamondFrames[1], 1001256);
  FLifePlusPicture = TextureFromBlock(FLifePlusFrames[1], 1001276);
  FBaloonPicture = TextureFromBlock(FBaloonFrames[1], 1001268);
  CreateStatusSprites();
  FTimeOver = false;
  FLevelDone = false;
  FResourcesCreated = true;
  // Keeps Update from running a phase while no level has been started.
  FHeroInactive = true;
}

void TGame::CreateExhaust() {
  // Set before the particles are made from it; RunDescent later changes x and y to follow the ship
  // and leaves z at 8.
  FExhaustGravity = Vector3(0, 3, 8);
  FExhaustParticles = MakeParticles(100, 1, FExhaustGravity, Vector3(1, 0.5f, 0), Vector3(1, 0, 0), 0.5f);
  FExhaustEmitter = MakeEmitter(FExhaustParticles, Vector3(0, -3, 0), Vector3(0, 0, 0), Vector3(0, 0, 0),
                                Vector2(2, 4), Vector2(2, 4));
  iParticleShow(FExhaustParticles);
}

void TGame::CreateBackgrounds() {
  for (int n = 0; n < 3; ++n) {
    FBackgrounds[n] = NewGameSprite();
    iSpriteScaleSet(FBackgrounds[n], Vector2(25.6f, 25.6f));
    iSpriteTextureSwap(FBackgrounds[n], LoadPackTexture("data\\GameBack.dat", n, 1000022 + n));
    iSpritePrioritySet(FBackgrounds[n], 2);
  }
}

void TGame::LoadFrameTables() {
  LoadFrames(FRavenFrames, "data\\Raven.dat");
  LoadFrames(FParcelFrames, "data\\Banka.dat");
  LoadFrames(FLifePlusFrames, "data\\LifePlus.dat");
  LoadFrames(FBaloonFrames, "data\\Baloon.dat");
  LoadFrames(FDiamondFrames, "data\\Diamond.dat");
  LoadFrames(FSnowFrames, "data\\Snow.dat");
  LoadFrames(FCangorooFrames, "data\\Cangoroo.dat");
  LoadFrames(FMouseFrames, "data\\Mouse.dat");
  LoadFrames(FBlueFrames, "data\\Blue.dat");
  LoadFrames(FToothyFrames, "data\\Toothy.dat");
}

void TGame::CreateStatusSprites() {
  FPanelSprite = NewGameSprite();
  iSpriteTextureSwap(FPanelSprite, iTextureCreate("data\\Panel.png"));
  iSpriteScaleSet(FPanelSprite, Vector2(20, 2.5f));
  iSpriteLocationSet(FPanelSprite, Vector2(0, 11.8f));
  FSandclock.Init();
  // Entry 0 is a filler, as the icons count from 1. Icon 1 is the rightmost, so going from three
  // lives to two removes the leftmost icon, at x = 9.
  const float iconX[4] = {0, 12, 10.5f, 9};
  for (int k = 1; k <= 3; ++k) {
    FLifeIcons[k] = NewGameSprite();
    iSpriteTextureSwap(FLifeIcons[k], LoadPackTexture("data\\Interface.dat", 1, 1000009));
    iSpriteScaleSet(FLifeIcons[k], Vector2(1.25f, 1.25f));
    iSpriteLocationSet(FLifeIcons[k], Vector2(iconX[k], 10.8f));
  }
  FUfoSprite = NewGameSprite();
  iSpriteTextureSwap(FUfoSprite, iTextureCreate("data\\UFO.png"));
  iSpriteScaleSet(FUfoSprite, Vector2(6.4f, 6.4f));
}

void TGame::BuildLevel() {
  AddClouds();
  AddFixedPlatforms();
  AddPlatformColumns();
  AddDiamonds();
  AddSpecialBonuses();
  AddEnemies();
  AddRaven();
  // Comes after all bonuses are in, because a balloon's ring is found at FBonuses.size() plus the
  // balloon's index.
  if (BonusLevel()) AddBaloons();
}

void TGame::AddClouds() {
  FClouds.resize(1 + Random(3));
  for (TCloud& cloud : FClouds) {
    cloud.Direction = static_cast<uint8_t>(Random(2));
    cloud.Sprite = NewGameSprite();
    cloud.Speed = Random(30) / 1000.0 + 0.01;
    iSpriteScaleSet(cloud.Sprite, Vector2(15, 5));
    cloud.Picture = static_cast<uint8_t>(1 + Random(2));
    iSpriteTextureSet(cloud.Sprite, FCloudTextures[cloud.Picture]);
    // A cloud starts beyond the edge it drifts away from.
    double x = cloud.Direction == 0 ? 16 + Random(30) / 10.0 : -16 - Random(30) / 10.0;
    double y = 9 + Random(20) / 10.0;
    // The sprite holds the cloud's only record of its position: MoveClouds reads it back from
    // there each frame.
    iSpriteLocationSet(cloud.Sprite, Vector2(static_cast<float>(x), static_cast<float>(y)));
    iSpritePrioritySet(cloud.Sprite, 2);
    iSpriteShow(cloud.Sprite);
  }
}

void TGame::AddFixedPlatforms() {
  for (const TLayoutSpot& spot : kFixedPlatforms) {
    AddPlatform(4, spot.X, spot.Y);
    // True from the second platform on, so the hero is placed once. This relies on FPlatforms
    // being empty when the level is built.
    if (FPlatforms.size() > 1) continue;
    // The hero's walk-out place is on the lowest fixed platform.
    FHero.FX = spot.X;
    FHero.FY = FPlatforms[0]->Top() + FHero.FHalfHeight + kStandGap;
    FHero.Place();
  }
}

// Two columns, at x0 = 0 and 12, of platforms 5 to 5.33 apart that zig-zag 1.5 either side of x0.
// The first column starts higher, so it holds 4 platforms and the second 5.
void TGame::AddPlatformColumns() {
  for (int column = 0; column < kColumnCount; ++column) {
    const double x0 = kColumnX[column];
    double y = kColumnStartY[column];
    bool left = true;
    while (y < kColumnTop + 1) {
      y += kPlatformRise + Random(kPlatformRiseDraws) / 300.0;
      // A height less than 1 above kColumnTop adds no platform but passes the loop test once more,
      // using one further random draw. Changing the loop condition would therefore shift every
      // later draw and alter the layouts.
      if (y > kColumnTop) continue;
      uint8_t kind = static_cast<uint8_t>(1 + Random(4));
      AddPlatform(kind, left ? x0 - kColumnZigZag : x0 + kColumnZigZag, y);
      left = !left;
    }
  }
}

void TGame::AddPlatform(uint8_t kind, double x, double y) {
  auto platform = std::make_unique<TPlatform>();
  platform->Init(kind);
  platform->FX = x;
  platform->FY = y;
  platform->Place();
  FPlatforms.push_back(std::move(platform));
}

// Up to three one-in-three chances of a diamond on every generated platform.
void TGame::AddDiamonds() {
  // Starts at 4 to leave the fixed platforms, 0 to 3, without diamonds.
  for (size_t p = 4; p < FPlatforms.size(); ++p) {
    const TPlatform& platform = *FPlatforms[p];
    int tries = 1 + Random(kDiamondTriesPerPlatform);
    for (int t = 0; t < tries; ++t) {
      // Three of the nine draws succeed. A failed try draws no spot, so the number of draws varies
      // with the outcome.
      if (Random(9) >= 3) continue;
      auto diamond = std::make_unique<TDiamond>();
      diamond->Init();
      diamond->FX = SpotOn(platform);
      diamond->FY = platform.Top() + diamond->FHalfHeight + kStandGap;
      diamond->Update();
      FBonuses.push_back(std::move(diamond));
      // Added in step with the bonus, so FEmitters[i] is the ring of FBonuses[i], as
      // StartBonusRing expects.
      AddRing(FDiamondPicture);
    }
  }
}

// The specials wait out of play until the raven delivers them.
void TGame::AddSpecialBonuses() {
  AddBonus(std::make_unique<TSnow>(), FSnowPicture);
  AddBonus(std::make_unique<TLifePlus>(), FLifePlusPicture);
  AddBonus(std::make_unique<TBanana>(), FBananaPicture);
  AddBonus(std::make_unique<TPear>(), FPearPicture);
  AddBonus(std::make_unique<TClock>(), FClockPicture);
}

void TGame::AddBonus(std::unique_ptr<TBonus> bonus, THandle ringPicture) {
  bonus->Init();
  bonus->FX = 0;
  bonus->FY = 0;
  bonus->Update();
  // Marks the special as out of play, so its position of (0, 0) is only a placeholder.
  bonus->FTaken = true;
  FBonuses.push_back(std::move(bonus));
  AddRing(ringPicture);
}

// One chance in two of a walker, of any of the four kinds, on every generated platform.
void TGame::AddEnemies() {
  for (size_t p = 4; p < FPlatforms.size(); ++p) {
    if (Random(2) != 0) continue;
    std::unique_ptr<TEnemy> walker;
    switch (Random(4)) {
      case 0:
        walker = std::make_unique<TCangoroo>();
        break;
      case 1:
        walker = std::make_unique<TMouse>();
        break;
      case 2:
        walker = std::make_unique<TBlue>();
        break;
      default:
        walker = std::make_unique<TToothy>();
        break;
    }
    walker->Init(*this);
    const TPlatform& platform = *FPlatforms[p];
    walker->FX = SpotOn(platform);
    // FY is the centre of the walker: half its height above the platform's top, plus a small gap,
    // puts its feet just clear of the surface.
    walker->FY = platform.Top() + walker->FHalfHeight + kStandGap;
    walker->Place();
    // The home is kept as an index into FPlatforms, so that list must not be reordered or
    // shortened while walkers use it.
    walker->FHome = static_cast<int32_t>(p);
    FEnemies.push_back(std::move(walker));
  }
}

void TGame::AddRaven() {
  FRavens.push_back(std::make_unique<TRaven>());
  FRavens.back()->Init(*this);
}

void TGame::AddBaloons() {
  // One balloon per level number: level 5 gets 5 and level 10 gets 10.
  for (int j = 0; j < GetLevel(); ++j) {
    auto baloon = std::make_unique<TBaloon>();
    baloon->Init();
    FBaloons.push_back(std::move(baloon));
    AddRing(FBaloonPicture);
  }
}

// Every ring is started once off screen and hidden; a pick-up starts it again.
void TGame::AddRing(THandle picture) {
  auto ring = std::make_unique<TBonusEmitter>();
  ring->Init(picture);
  // Start also sets FLife to 3, so RunRings goes on updating the hidden ring until that life has
  // run out.
  ring->Start(100, 100);
  ring->Hide();
  FEmitters.push_back(std::move(ring));
}

TGame::~TGame() {
  // Frees only the pack blocks. The lists of level objects are destroyed after this body, when
  // their unique_ptrs delete what they own, and the rings then destroy their sprites.
  FreeFrames(FRavenFrames);
  FreeFrames(FParcelFrames);
  FreeFrames(FBaloonFrames);
  FreeFrames(FLifePlusFrames);
  FreeFrames(FDiamondFrames);
  FreeFrames(FSnowFrames);
  FreeFrames(FCangorooFrames);
  FreeFrames(FMouseFrames);
  FreeFrames(FBlueFrames);
  FreeFrames(FToothyFrames);
}
