import UIKit

class ViewController: UIViewController {
    @IBOutlet var titleLabel: UILabel!
    @IBOutlet var skipButton: UIButton!

    override func viewDidLoad() {
        super.viewDidLoad()
        titleLabel.text = NSLocalizedString("welcome.subtitle", comment: "")
        skipButton.setTitle(NSLocalizedString("onboarding.skip", comment: "Skips the introduction"), for: .normal)
        let count = String(format: NSLocalizedString("items.count", comment: "Number of notes in the list"), 3)
        print(count)
    }
}
