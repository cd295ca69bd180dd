// racers.h -- the eight karts and the eight ants, one of each per racer, and
// the records they embed: wheels, contact points, feet, shadows and the
// computer driver's state, and each one's progress along the course. Every
// field starts at zero; the vehicle loader, the physics, the cameras, the laps
// and the race set-up fill them.
#ifndef RACERS_H
#define RACERS_H

#include <stdint.h>

#include "kit.h"

struct AntModel;

enum { RACER_COUNT_MAX = 8, RACER_CONTACT_POINTS = 12, VEHICLE_WHEELS = 4, ANT_FEET = 4, TILT_HISTORY = 16 };
enum { VEHICLE_NONE = 255, VEHICLE_REBUILD = 254 };
enum { SHADOW_TRIANGLES_MAX = 60 };

enum { TRACK_LAP_TIMES = 30, TRACK_NODES = 260 };

// A racer's progress along the course's lap path; the laps module keeps it.
struct TrackState {
    uint32_t startTime;      // clock tick of the race start
    uint32_t raceTime;       // ticks since startTime less pausedTicks
    uint32_t finishTime;
    int32_t finished;
    uint32_t pausedTicks;    // ticks spent with a menu open
    int32_t currentPolygon;
    int32_t previousPolygon;
    int32_t laps;            // -1 until the start node is first reached, then 0..30
    uint32_t lapTimes[TRACK_LAP_TIMES];
    int32_t wrongWayFrames;
    float pp;                // node plus the fraction of the way through it
    float lapPercent;
    int32_t mainNode;
    int32_t branchNode;      // -1 on the main list
    int32_t mainListPos;
    int32_t branchListPos;
    float sideDistance2;
    float sideDistance0;
    uint8_t visited[TRACK_NODES];
    int32_t visitedCount;    // nonzero entries of visited, kept with it by the lap code
};

// One of the four wheels' physical state.
struct WheelRecord {
    int32_t status;            // 1 free-rolling, 2 driven
    float restPosition[3];     // the file's wheel position x 3.6 (the lever-arm scale)
    float lever;               // length of restPosition
    float radius;              // restPosition's y: the radius for the spin rate
    float worldOffset[3];      // restPosition in world orientation, each control step
    float stickiness;          // grip multiplier
    float maxLock;             // steering lock in degrees
    float groundDistance;      // above the ground triangle's plane; 10 when none matched
    int32_t contactState;      // 0 off the ground, 1 on it, 2 touched down this sub-step
    int32_t lockCounter;
    int32_t spinRate;
    float steerAngle;          // degrees
    int32_t surfaceMaterial;   // material index under the wheel, -1 none
    uint32_t surfaceColour;    // that material's colour, red in the low byte
    float grip, lateralGrip, rollingGrip;
    float groundNormal[3];
    float load, verticalLoad;
    float wheelForce[3];
    float heading[3];          // rolling direction
};

// One contact point's state against the course.
struct ContactPoint {
    float planeDistance;       // signed distance from the touching triangle's plane
    int32_t materialIndex;     // -1 when the point touches nothing
    float normal[3];
    float leverLength;         // 3.6 x the local point's distance from the centre of gravity
    float velocityDirection[3];
    float depth, previousDepth;
    float worldLever[3];
    float approachSpeed;
    float approachCosine;
};

// One of an ant's four feet.
struct FootRecord {
    float loadFactor;
    float height;              // above the matched triangle's plane; 10 when none matched
    int32_t state;             // 0 lifted, 1 planted, 2 touched down this sub-step
    int32_t materialIndex;
    uint32_t materialColour;
    float gripScale, load;
    float normal[3];
    float force[3];
    float weight, normalLoad;
    float leverLength;
    float worldLever[3];
};

// A projected shadow, which is also its owner's ground sensor.
struct ShadowRecord {
    float triangles[SHADOW_TRIANGLES_MAX][3][3];
    int32_t count;
    RwTexture *texture;        // nothing is drawn while null
    float cosHeading, sinHeading;
    float offsetX, offsetZ;
    float groundY;
    int32_t groundMaterial;
    int32_t enabled;
    float groundDistance;
    float ceilingDistance;
    float probePoint[3];
};

// A computer driver: its state machine, targets, virtual controls and personality.
struct AIDriverState {
    int32_t enabled;
    int32_t state;
    float target[3];
    float lineZ;
    float headingX, headingZ;
    uint8_t left, right, accelerate, brake, up, down, fire, secondAction;
    int32_t stuckTicks;
    float lastPosition[3];
    int8_t closeCount;
    int8_t closeRacers[7];
    uint8_t onTrack;
    uint8_t traitC, traitAg, traitL, traitAb, traitS;
    int32_t progressRules[5];
    uint8_t itemChances[6];
    uint8_t lapList;
    uint8_t lookAhead[8];
    uint8_t junctionChance;
    uint8_t atJunction;
    uint8_t listSwitched;
    uint8_t itemCooldown;
    int32_t manoeuvreTimer;
    float manoeuvreValue;
    int32_t manoeuvreStage;
    float stuckHeading[3];
    int32_t currentSide;
    uint8_t onJumpSurface;
    float pickupDistance;
    uint8_t pickupState;
    uint8_t pickupIndex;
    uint8_t bumpTicks;
};

struct VehicleWheelPart {
    int32_t attached;          // 1 while the wheel's frame hangs in the kart's hierarchy
    RwMatrix localMatrix;      // the file's wheel position, spun and steered
    float restOffset[3];       // the file's wheel position, unscaled
    RpAtomic *atomic;
    float spinAngle;           // degrees
    int32_t draw;
};

struct VehicleCreaturePart {
    int32_t attached;          // 1 while the creature's frame hangs under the chassis
    RwMatrix localMatrix;
    float offset[3];           // the file's creature position
    float bobPhase;            // radians
    int32_t rockDirection;     // the roll cage rocks towards +10 degrees (0) or -10 (1)
    float rockAngle;           // degrees
    RpAtomic *atomic;
    int32_t draw, drawn;
};

struct Vehicle {
    // model
    RpAtomic *wingAtomic;
    int32_t wingDraw, wingDrawn;
    VehicleWheelPart wheelParts[VEHICLE_WHEELS];
    RpAtomic *chassisAtomic;
    int32_t chassisDraw;
    VehicleCreaturePart creaturePart;
    ShadowRecord creatureShadow;
    RwFrame *rootFrame;
    ShadowRecord chassisShadow;
    // tilt and visual state
    float tiltHistory[TILT_HISTORY][3];
    float tiltAverage[3];
    int32_t tiltIndex;
    RwTexDictionary *textureDictionary;
    int32_t ghostFlag;         // 0 normal, 1 ghost, 2 black silhouette
    uint8_t tint[4];
    uint8_t vehicleType;       // 1..26; VEHICLE_NONE, VEHICLE_REBUILD
    float chaseCamera[6];
    int32_t onTrack;
    int32_t viewVisibility[4];
    float viewDistance[4];
    float trackOffset;
    // pose: poseMatrices[currentSlot] is the current pose (see VehicleCurrentPose)
    RwMatrix poseMatrix0, poseMatrix1;
    RwMatrix *poseMatrices[2];
    // motion
    float velocity[3];         // x 360
    float angularVelocity[3];  // radians per second
    float upNormal[3];
    float forward[3];
    float wheelRadius, bodyRadius;
    float wheelsOnGround;
    float speed, groundSpeed, angularSpeed;
    float resetScale;
    float forceAccumulator[3];
    // mass and contact geometry
    float mass, inverseMass;
    float inertia, inverseInertia;
    float localContactPoints[RACER_CONTACT_POINTS][3];
    float worldContactPoints[RACER_CONTACT_POINTS][3];
    ContactPoint contacts[RACER_CONTACT_POINTS];
    float dragBase, dragFactor, dragScale;
    float centreOfGravity[3];
    WheelRecord wheels[VEHICLE_WHEELS];
    // hop pads
    int32_t hopSurfaceMaterial;
    uint32_t hopSurfaceColour; // also the course scripts' trigger tag (groundColour)
    int32_t hopCooldown;
    // step bookkeeping
    int32_t currentSlot, otherSlot;
    int32_t velocityHistoryIndex;
    float velocityHistory[2][3];
    int32_t touchingContacts;
    int32_t activeThisStep;
    // engine and flight
    float gearRatios[6];
    int32_t gear, shiftTimer;
    float acceleration, accelerationBase;
    float topSpeed, topSpeedBase;
    float vehicleClass;        // 128 or more a ground kart, below 128 a flyer
    float drivePower, flightReserve, pitchPower;
    float cruiseHeight;
    // race and computer driver
    TrackState trackState;
    AIDriverState aiDriver;
    int32_t controlLockTicks;
    int32_t bodyHitTicks;
    int32_t launched;
    int32_t cruiseHoldOff;
    int32_t resetState, resetFrame;   // 0 idle, 1 vanishing, 2 reappearing, 10 squash
    int32_t racerIndex;
    float racerGaps[RACER_COUNT_MAX][3];
    // power-ups
    int32_t powerWord;         // the power word held, 0 none; its second byte the class
    int32_t powerHeld;         // charges left (0..8): the one count the drivers and the sounds read
    int32_t shieldTimer;       // 0 no shield, 1 held and ready, 2.. running
    int32_t powerTimer;        // ticks since the trap dispenser started, 0 idle
    float shieldMorphTime;     // morph time of the racer's shield model
    int32_t dispenserDrops;    // traps laid by the running dispenser (0..4)
    float topSpeedReached;
    // timers and feedback
    int32_t bumpSound;
    float bumpStrength;
    int32_t boostTicks;
    int32_t startCounter, startResult;
    float lastContactClock;
    float bodyContactSeconds;
    float noContactTicks;
    float resetGraceSeconds;
    float slipSpeed;
    int32_t leftHoldTicks, rightHoldTicks;
    // the race start's per-wheel timers, the menus' preview word and the driver's warning counter
    int32_t wheelTimers[4][2];
    int32_t previewWord;
    int32_t warningCounter;
};

struct Ant {
    AntModel *model;
    int32_t inVehicle;
    float seat[3];
    int32_t mode;              // 0 normal on-foot control, 1 the simple control
    RwMatrix poses[2];         // poses[currentSlot] is the current pose
    RwMatrix poseTrail[16];
    float poseTrailTimes[16];
    float leanTrail[16];
    float lean;
    int32_t lapLocationCode;
    float lapLocationOffset;
    int32_t viewVisibility[4];
    float viewDistance[4];
    float velocity[3], angularVelocity[3];
    float footPlaneNormal[3];
    float slopeDirection[3];
    float pitch;
    float speed, groundSpeed, angularSpeed;
    float forward[3], sideAxis[3];
    float brakeTicks;
    float forceAccumulator[3];
    float mass, inverseMass;
    float localContactPoints[RACER_CONTACT_POINTS][3];
    float worldContactPoints[RACER_CONTACT_POINTS][3];
    ContactPoint contacts[RACER_CONTACT_POINTS];
    float feetOnGround;
    int32_t currentSlot, otherSlot;
    int32_t velocityHistoryIndex;
    float velocityHistory[2][3];
    int32_t touchingContacts;
    int32_t activeThisStep;
    int32_t turning;
    TrackState trackState;
    AIDriverState aiDriver;
    int32_t controlLockTicks;
    int32_t resetState, resetFrame;
    int32_t racerIndex;
    FootRecord feet[ANT_FEET];
    int32_t hopGate;
    int32_t bodyHitTicks;
    int32_t wallHitTicks;
    int32_t leftHoldTicks, rightHoldTicks;
    float runForce, runLimit;
    float baseRunForce, baseRunLimit;
    float spinTicks;
    int32_t spinDirection;
    float forwardBlend;
    float resetScale;
    float tumbleBlend;
    float jumpCharge;
    float liftOffTicks, jumpTicks, autoHopTicks;
    float landingBlend, fallTicks;
    float trickSpin, trickValue, trickDisplayTicks;
    float bonkTicks;
    float tuckBlend;
    ShadowRecord shadow;
    float stickHeading;
    float previousForward[3];
    int32_t launched;
    float lineUpPose, sideValue;
    float wobble, wobbleB;
    int32_t bumpSound;
    float bumpStrength;
    int32_t startCounter, startResult;
    float lastBodyHitClock;
    float bodyContactSeconds;
    float noFootTicks;
    float resetGraceSeconds;
};

extern Vehicle Vehicles[RACER_COUNT_MAX];
extern Ant Ants[RACER_COUNT_MAX];
// The shade of the ground under each racer, 0..1 (1 full light): the
// per-frame update measures it, the renderer lights the racer and its shadow by it.
extern float RacerShade[RACER_COUNT_MAX];

// Zeroes both tables, points every kart's pose slots at its own matrices and
// gives each record its racer index.
void RacersClearState(void);
// The current pose of a kart or an ant (never null for a record of the tables).
RwMatrix *VehicleCurrentPose(Vehicle *vehicle);
RwMatrix *AntCurrentPose(Ant *ant);
// RacerCount brought into 0..8, for loops over the tables.
int RacersInRace(void);
// 1 when the racer is driven by the computer (its kart's driver while it rides, else its ant's).
int RacerIsComputerDriven(int racer);
// Asks for an ant's reset sequence (1 put back on the track, 10 squashed).
void AntSetAnimState(Ant *ant, int state);

#endif
