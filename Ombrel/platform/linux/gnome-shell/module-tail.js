
export default class OmbrelBridgeExtension extends Extension {
    enable() {
        this._bridge = ombrelBridge({Gio, GLib, Meta, Shell, Main, global, folder: this.path});
        this._bridge.enable();
    }

    disable() {
        this._bridge.disable();
        this._bridge = null;
    }
}
