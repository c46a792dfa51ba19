#!/usr/bin/env python3
# Writes the enemy, target and effect templates of assets/templates/enemies and their materials
# (assets/materials/enemies). Edit here, run it, and commit what it writes.
import json, os
A=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
os.makedirs(A+'/materials/enemies',exist_ok=True)
os.makedirs(A+'/templates/enemies',exist_ok=True)
os.makedirs(A+'/templates/enemies/fx',exist_ok=True)
mats={
 'Body':{'color':[0.9,0.9,0.9,1]},
 'Skin':{'color':[0.97,0.78,0.62,1]},
 'Pants':{'color':[0.2,0.22,0.3,1]},
 'Shoes':{'color':[0.12,0.1,0.1,1]},
 'Eye':{'color':[0.06,0.06,0.09,1]},
 'Hair':{'color':[0.25,0.16,0.1,1]},
 'Gold':{'color':[1.0,0.78,0.1,1],'emissionColor':[0.25,0.18,0.0,1]},
 'Gem':{'color':[0.85,0.1,0.25,1],'emissionColor':[0.3,0.0,0.05,1]},
 'Steel':{'color':[0.5,0.55,0.62,1]},
 'Visor':{'color':[0.1,0.12,0.16,1]},
 'Apple':{'color':[0.92,0.12,0.1,1]},
 'Leaf':{'color':[0.28,0.75,0.2,1]},
 'Stem':{'color':[0.4,0.26,0.12,1]},
 'Bomb':{'color':[0.13,0.13,0.17,1]},
 'BombCap':{'color':[0.45,0.45,0.5,1]},
 'Fuse':{'color':[0.88,0.74,0.46,1]},
 'Spark':{'color':[1.0,0.75,0.15,1],'emissionColor':[1.0,0.55,0.05,1],'unlit':True},
}
for k,v in mats.items():
    json.dump(v,open(f'{A}/materials/enemies/{k}.json','w'),indent=2)

def part(name,pos,scale,mat,mesh='Box',rot=None,extra=None):
    t={'position':pos,'scale':scale}
    if rot: t['rotation']=rot
    o={'name':name,'transform':t,'components':[{'type':'MeshRenderer','mesh':mesh,'sharedMaterial':'enemies/'+mat}]}
    return o
def mat(m): return {'components':[{'type':'MeshRenderer','sharedMaterial':'enemies/'+m}]}

H='Hips'; S=H+'/Spine'; C=S+'/Chest'; N=C+'/Neck'; HD=N+'/Head'
AL=C+'/UpperArm.L'; AR=C+'/UpperArm.R'
LL=H+'/UpperLeg.L'; LR=H+'/UpperLeg.R'
def arm(a,s): return [a, f'{a}/LowerArm.{s}', f'{a}/LowerArm.{s}/Hand.{s}']
def leg(l,s): return [l, f'{l}/LowerLeg.{s}', f'{l}/LowerLeg.{s}/Foot.{s}']
ov={}
for b in [H,S,C]+arm(AL,'L')[:2]+arm(AR,'R')[:2]+leg(LL,'L')[:2]+leg(LR,'R')[:2]:
    ov[b]={'tag':'Enemy'}
ov[HD]={'tag':'EnemyHead','children':[
   part('EyeL',[-0.055,0.14,0.125],[0.045,0.055,0.02],'Eye'),
   part('EyeR',[0.055,0.14,0.125],[0.045,0.055,0.02],'Eye'),
   part('Hair',[0,0.25,-0.01],[0.24,0.05,0.26],'Hair')]}
for p,m in [(C,'Body'),(S,'Body'),(H,'Pants'),(N,'Skin'),(HD,'Skin'),(HD+'/Nose','Skin')]:
    path=p+'/Visual' if not p.endswith('Nose') else p
    ov[path]=mat(m)
for side,a in (('L',AL),('R',AR)):
    u,l,h=arm(a,side)
    ov[u+'/Visual']=mat('Body'); ov[l+'/Visual']=mat('Body'); ov[h+'/Visual']=mat('Skin')
for side,g in (('L',LL),('R',LR)):
    u,l,f=leg(g,side)
    ov[u+'/Visual']=mat('Pants'); ov[l+'/Visual']=mat('Pants'); ov[f+'/Visual']=mat('Shoes')

# The staircases are built of steps 0.3 high: an enemy stands about two steps tall. Its feet stand
# on the top step while its standing point floats MARKER_HEIGHT above it (offsetY).
ENEMY_SCALE=0.3
MARKER_HEIGHT=0.35
MODEL_COMPONENTS=[
   {'type':'AnimatedRagdoll'},
   {'type':'CharacterAnimationController','startAnimationClips':['IDLE','TALK1','WAVE']}]
ENEMY_SETTINGS={'speed':0.7,'JumpBoost':30}
enemy={
 'template':'Humanoid','name':'Enemy','transform':{'scale':[ENEMY_SCALE]*3},
 'components':[
   {'type':'BoxCollider','isTrigger':True,'size':[0.7,1.9,0.5],'center':[0,0.95,0]}]+MODEL_COMPONENTS+[
   dict({'type':'Enemy','bodyRenderer':C+'/Visual','offsetY':-MARKER_HEIGHT},**ENEMY_SETTINGS)],
 'overrides':ov}
def dump(name,o): json.dump(o,open(f'{A}/templates/enemies/{name}.json','w'),indent=2)
dump('Enemy',enemy)

crown={'name':'Crown','transform':{'position':[0,0.27,0]},'children':[
  part('Band',[0,0,0],[0.27,0.07,0.29],'Gold'),
  part('SpikeF',[0,0.08,0.12],[0.06,0.12,0.04],'Gold',rot=[0,0,45]),
  part('SpikeB',[0,0.08,-0.12],[0.06,0.12,0.04],'Gold',rot=[0,0,45]),
  part('SpikeL',[-0.11,0.08,0],[0.04,0.12,0.06],'Gold',rot=[45,0,0]),
  part('SpikeR',[0.11,0.08,0],[0.04,0.12,0.06],'Gold',rot=[45,0,0]),
  part('Gem',[0,0.0,0.15],[0.06,0.05,0.02],'Gem')]}
helmet={'name':'Helmet','transform':{'position':[0,0.16,0]},'children':[
  part('Shell',[0,0.04,-0.005],[0.27,0.24,0.29],'Steel'),
  part('Visor',[0,0.0,0.15],[0.2,0.05,0.02],'Visor'),
  part('Crest',[0,0.2,-0.01],[0.04,0.09,0.3],'Gem')]}
def boss(name,extra_comps,scale,headgear,bossName,shots):
    return {'template':'enemies/Enemy','name':name,'transform':{'scale':[scale]*3},
      'components':[{'type':'Enemy','shotsToKill':shots,'bossName':bossName,'speed':0.6}]+extra_comps,
      'overrides':{HD+'/Hair':{'active':False},HD:{'children':[headgear]}}}
dump('Boss',boss('Boss',[],0.36,crown,'KING BRUTE',3))
# The shrink sets the scale of the object above the ragdoll's spine start at once: with the
# spine taken to start at the hips that is the root, whose scale is the enemy's whole size, so
# scalesOnHit are the boss's sizes after each hit it survives (and its feet stay on the step).
dump('ShrinkingBoss',boss('ShrinkingBoss',[{'type':'AnimatedRagdoll','spineStart':H},{'type':'EnemyScaler','scalesOnHit':[0.36,0.33,0.3],'duration':0.6,'xPosOffsetMovementOnHit':0.06,'animationController':'.'}],0.4,helmet,'IRON GIANT',4))
# A jumper is not held at its height: it stands and jumps at its point's own height, so its model
# hangs below its root by the standing points' height above the step.
drop=MARKER_HEIGHT/ENEMY_SCALE
dump('Jumper',{'name':'Jumper','transform':{'scale':[ENEMY_SCALE]*3},
 'components':[
   {'type':'BoxCollider','isTrigger':True,'size':[0.7,1.9,0.5],'center':[0,0.95-drop,0]},
   dict({'type':'Enemy','bodyRenderer':'Model/'+C+'/Visual'},**ENEMY_SETTINGS),
   {'type':'EnemyJumper','jumpHeight':0.22,'duration':0.6}],
 'children':[{'template':'Humanoid','name':'Model','transform':{'position':[0,-drop,0]},
   'components':MODEL_COMPONENTS,'overrides':ov}]})

# carried fruit
def fruit(name,pos,localRot,active=False):
    return {'template':'enemies/Fruit','name':name,'active':active,'transform':{'position':pos}}
fruitT={'name':'Fruit','tag':'ExtraTarget','transform':{'scale':[0.3,0.3,0.3]},
 'components':[{'type':'MeshRenderer','mesh':'Sphere','sharedMaterial':'enemies/Apple'},
   {'type':'MeshFracture','completionListener':'.#ExtraTarget','separationSpeed':2.0},
   {'type':'ExtraTarget'}],
 'children':[part('Stem',[0,0.55,0],[0.08,0.3,0.08],'Stem'),part('Leaf',[0.14,0.55,0],[0.28,0.06,0.16],'Leaf',rot=[0,0,-25])]}
dump('Fruit',fruitT)
carrier={'template':'enemies/Enemy','name':'FruitCarrier',
 'components':[{'type':'EnemyExtraTargets','enableExtraTargets':True,
    'extraTargets':[HD+'/HeadFruit',AR+'/LowerArm.R/Hand.R/HandFruit']}],
 'overrides':{HD+'/Hair':{'active':False},
   HD:{'children':[{'template':'enemies/Fruit','name':'HeadFruit','active':False,'transform':{'position':[0,0.4,0]}}]},
   AR+'/LowerArm.R/Hand.R':{'children':[{'template':'enemies/Fruit','name':'HandFruit','active':False,'transform':{'position':[0,-0.17,0.05],'scale':[0.22,0.22,0.22]}}]}}}
dump('FruitCarrier',carrier)

bombT={'name':'Bomb','tag':'ExplosiveTarget','transform':{'scale':[0.05,0.05,0.05]},
 'components':[{'type':'MeshRenderer','mesh':'Sphere','sharedMaterial':'enemies/Bomb'},
   {'type':'MeshFracture','completionListener':'.#ExplosiveTarget','separationSpeed':2.5},
   {'type':'ExplosiveTarget','finalScale':[0.16,0.16,0.16],'scaleDuration':1.5,'vfxColor':[0.15,0.15,0.15,1],'moveX_TweeenDuration':5}],
 'children':[part('Cap',[0,0.5,0],[0.3,0.12,0.3],'BombCap','Cylinder'),
   part('Fuse',[0.06,0.66,0],[0.06,0.22,0.06],'Fuse','Cylinder',rot=[0,0,-20]),
   {'name':'Spark','transform':{'position':[0.1,0.8,0],'scale':[0.14,0.14,0.14]},'components':[
     {'type':'MeshRenderer','mesh':'Sphere','sharedMaterial':'enemies/Spark'},
     {'type':'ParticleSystem','looping':True,'duration':0.5,'burstCount':2,'emissionRate':14,'startLifetime':0.3,'startSpeed':0.35,'startSize':0.015,'startColor':[1,0.8,0.2,1],'gravityModifier':-0.2,'spread':50,'endSizeScale':0.1}]}]}
dump('Bomb',bombT)
thrown=json.loads(json.dumps(bombT)); thrown['name']='ThrownBomb'
thrown['components'][2]={'type':'ExplosiveTarget','tWEEN_TYPE':'THROW','throwPower':0.5,'finalScale':[0.14,0.14,0.14],'scaleDuration':0.35,'vfxColor':[0.15,0.15,0.15,1],'moveX_TweeenDuration':1.8}
dump('ThrownBomb',thrown)
bomber={'template':'enemies/Enemy','name':'BombCarrier',
 'components':[{'type':'EnemyExtraTargets','enableExtraTargets':True,
    'explosiveTargets':[AR+'/LowerArm.R/Hand.R/Bomb']}],
 'overrides':{AR+'/LowerArm.R/Hand.R':{'children':[{'template':'enemies/Bomb','name':'Bomb','active':False,'transform':{'position':[0,-0.25,0.05]}}]}}}
dump('BombCarrier',bomber)
thrower={'template':'enemies/Enemy','name':'BombThrower',
 'components':[{'type':'EnemyExplosiveSpawner','spawnPos':AR+'/LowerArm.R/Hand.R/SpawnPoint','explosiveTemplate':'enemies/ThrownBomb','spawnInterval':4}],
 'overrides':{AR+'/LowerArm.R/Hand.R':{'children':[{'name':'SpawnPoint','transform':{'position':[0,-0.2,0]}}]},
   HD+'/Hair':{'active':False},
   HD:{'children':[part('Bandana',[0,0.21,0.0],[0.25,0.07,0.27],'Gem'),part('Knot',[0,0.2,-0.15],[0.06,0.06,0.05],'Gem')]},
   H:{'children':[part('BeltBombL',[-0.17,0,0.08],[0.13,0.13,0.13],'Bomb','Sphere'),part('BeltBombR',[0.17,0,0.08],[0.13,0.13,0.13],'Bomb','Sphere'),
                  part('FuseL',[-0.17,0.08,0.08],[0.02,0.06,0.02],'Spark','Cylinder'),part('FuseR',[0.17,0.08,0.08],[0.02,0.06,0.02],'Spark','Cylinder')]}}}
dump('BombThrower',thrower)

# effects
def fx(name,ps,children=None):
    o={'name':name,'components':[dict({'type':'ParticleSystem','destroyWhenDone':True},**ps)]}
    if children: o['children']=children
    json.dump(o,open(f'{A}/templates/enemies/fx/{name}.json','w'),indent=2)
# Effects at the scale of the staircases (a step is 0.3 high).
fx('Hit',{'burstCount':30,'startLifetime':0.45,'startSpeed':1.6,'startSize':0.035,'startColor':[1,0.85,0.2,1],'gravityModifier':0.3,'duration':0.45})
fx('Shrink',{'burstCount':40,'startLifetime':0.8,'startSpeed':0.9,'startSize':0.045,'startColor':[0.55,0.85,1,1],'gravityModifier':-0.1,'startRadius':0.2,'drag':1.5,'duration':0.8})
fx('FruitBurst',{'burstCount':36,'startLifetime':0.8,'startSpeed':1.4,'startSize':0.04,'startColor':[1,0,0,1],'gravityModifier':0.5,'duration':0.8})
fx('Explosion',{'burstCount':60,'startLifetime':0.7,'startSpeed':2.2,'startSize':0.08,'startColor':[1,0.55,0.1,1],'gravityModifier':0.1,'drag':2,'endSizeScale':0.05,'duration':0.7},
   [{'name':'Core','components':[{'type':'ParticleSystem','destroyWhenDone':True,'burstCount':20,'startLifetime':0.5,'startSpeed':0.9,'startSize':0.11,'startColor':[1,0.95,0.6,1],'gravityModifier':0,'drag':3,'duration':0.5}]},
    {'name':'Soot','components':[{'type':'ParticleSystem','destroyWhenDone':True,'burstCount':18,'startLifetime':1.3,'startSpeed':0.45,'startSize':0.09,'startColor':[0.25,0.25,0.28,1],'gravityModifier':-0.12,'drag':1,'endSizeScale':1.5,'duration':1.3}]}])
fx('Smoke',{'burstCount':10,'startLifetime':1.2,'startSpeed':0.25,'startSize':0.06,'startColor':[0.6,0.6,0.62,1],'gravityModifier':-0.15,'drag':1,'endSizeScale':1.8,'spread':40,'duration':1.2})

# The level's shared clip table: entry k is the clip of the ANIMATION_TYPE value k.
clips = ["IDLE", "SCARED", "POINT_GUN", "HURT", "FALL_BACK", "CLAP", "GIVE_CPR", "RECEIVE_CPR",
         "RUN", "SIT", "WAVE", "AIM_IDLE", "JUMP", "JOG", "TALK1", "TALK2", "TALK3", "TALK4",
         "TALK5", "INSULT", "STRONG_GESTURE", "TAUNT1", "TAUNT2", "TAUNT3", "PAIN", "JOYFUL_JUMP"]
dump('Animations', {'name': 'Animations',
                    'components': [{'type': 'AnimationsManager', 'characterAnimations': clips}]})
