'''A stand-in UDisks2 for the drive tests: drives and block devices are added and removed
through the Mock interface, and the object manager announces them as UDisks2 does.
'''
import dbus

from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

DRIVES = '/org/freedesktop/UDisks2/drives/'
BLOCKS = '/org/freedesktop/UDisks2/block_devices/'


def load(mock, _parameters):
    mock.AddProperties(MAIN_IFACE, {'Version': '2.9.4'})


@dbus.service.method(MOCK_IFACE, in_signature='sbbas', out_signature='')
def AddDrive(self, name, removable, media_removable, compatibility):
    self.AddObject(DRIVES + name, 'org.freedesktop.UDisks2.Drive',
                   {'Removable': dbus.Boolean(removable), 'MediaRemovable': dbus.Boolean(media_removable),
                    'MediaCompatibility': dbus.Array(compatibility, signature='s')}, [])
    self.object_manager_emit_added(DRIVES + name)


@dbus.service.method(MOCK_IFACE, in_signature='ssb', out_signature='')
def AddBlock(self, name, drive, hint_ignore):
    self.AddObject(BLOCKS + name, 'org.freedesktop.UDisks2.Block',
                   {'Device': dbus.ByteArray(('/dev/' + name).encode() + b'\0'),
                    'Drive': dbus.ObjectPath(DRIVES + drive if drive else '/'),
                    'HintIgnore': dbus.Boolean(hint_ignore)}, [])
    self.object_manager_emit_added(BLOCKS + name)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RemoveBlock(self, name):
    self.object_manager_emit_removed(BLOCKS + name)
    self.RemoveObject(BLOCKS + name)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RemoveDrive(self, name):
    self.object_manager_emit_removed(DRIVES + name)
    self.RemoveObject(DRIVES + name)
